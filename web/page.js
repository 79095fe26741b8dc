// The page's side of the pictured terminal: it draws what the core says and forwards the
// keys, the 100 ms ticks and the scans to it. Every rule of the terminal is in the core.
'use strict';
(function () {
  // Marks of the start's steps for the first-screen benchmark (bench/web_first_screen.js).
  function mark(name) {
    if (window.performance && performance.mark) performance.mark(name);
  }
  mark('appgen-script');
  const ScanKey = 100; // the code the core gives the scan key, which has no picture

  function decodeBase64(text) {
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // The core's WebAssembly module, from the page's data block.
  const pageData = JSON.parse(document.getElementById('appgen-data').textContent);
  const coreBytes = decodeBase64(pageData.core);

  // The core's runtime on that module, compiled and instantiated at once as the script starts:
  // browsers compile a module this small on the page's thread (each function as it is first
  // called), so the core is there before the page is first laid out. A browser that will not
  // compiles it in the background instead. It rejects when the module does not compile or
  // instantiate.
  let coreModule = null; // compiled once; the download's core is another instance of it
  function instantiateCore(imports, receive, reject) {
    try {
      if (!coreModule) coreModule = new WebAssembly.Module(coreBytes);
      const instance = new WebAssembly.Instance(coreModule, imports);
      receive(instance, coreModule);
      return instance.exports;
    } catch (error) {
      WebAssembly.instantiate(coreBytes, imports).then(function (result) {
        coreModule = result.module;
        receive(result.instance, result.module);
      }).catch(reject || function () {});
      return {};
    }
  }
  // The download panel makes its core from the same module (the page fetches nothing).
  window.appgenInstantiateCore = instantiateCore;

  function createCore() {
    return new Promise(function (resolve, reject) {
      createAppgenCore({
        instantiateWasm: function (imports, receive) {
          return instantiateCore(imports, receive, reject);
        },
      }).then(resolve, reject);
    });
  }

  function withString(core, text, use) {
    const size = core.lengthBytesUTF8(text) + 1;
    const at = core._malloc(size);
    core.stringToUTF8(text, at, size);
    try { return use(at); } finally { core._free(at); }
  }

  // The exported artwork's one sheet of pictures (the body, the LCD's bars and blocks, each key
  // pressed); the artwork gives each picture's place in it.
  async function loadPictures(art) {
    const sheet = await new Promise(function (resolve, reject) {
      const image = new Image();
      image.onload = function () { resolve(image); };
      image.onerror = reject;
      image.src = art.sheet;
    });
    mark('appgen-pictures');
    return sheet;
  }

  // Draws the terminal as the desktop does: its pictures at their logical size, the keys held
  // down, and the LCD's fixed-pitch cells laid out by the core's figures.
  function makePainter(canvas, art, sheet, layout) {
    const lcd = layout.lcd;
    canvas.width = art.body[2];
    canvas.height = art.body[3];
    const context = canvas.getContext('2d');
    context.scale(art.scale, art.scale);
    const font = lcd.font.weight + ' ' + lcd.font.pixelSize + 'px "' + lcd.font.family +
                 '", "Liberation Mono", Menlo, Consolas, monospace';

    // A picture of the sheet at (x, y), at its logical size.
    function drawPicture(place, x, y) {
      const [sx, sy, w, h] = place;
      context.drawImage(sheet, sx, sy, w, h, x, y, w / art.scale, h / art.scale);
    }
    // One character centred in its cell; a glyph wider than the cell is squeezed into it.
    function drawCell(x, y, ch) {
      if (ch <= ' ') return;
      const advance = context.measureText(ch).width;
      if (advance <= lcd.cellWidth) {
        context.fillText(ch, x + (lcd.cellWidth - advance) / 2, y + lcd.textBaseline);
        return;
      }
      context.save();
      context.translate(x, y + lcd.textBaseline);
      context.scale(lcd.cellWidth / advance, 1);
      context.fillText(ch, 0, 0);
      context.restore();
    }
    function drawRow(y, text) {
      const chars = Array.from(text).slice(0, lcd.rowLength);
      chars.forEach(function (ch, c) { drawCell(lcd.textLeft + lcd.cellWidth * c, y, ch); });
    }
    function drawRows(s) {
      s.rows.forEach(function (row, i) {
        const y = lcd.textTop + s.pitch * i;
        if (s.highlight === i + 1) {
          drawPicture(art.highlightBar, lcd.textLeft, y + lcd.highlightDrop);
          context.fillStyle = '#ffffff';
        } else {
          context.fillStyle = '#000000';
        }
        drawRow(y, row);
      });
    }
    // The rows with the cursor block, the alpha indicator, the main menu's clock and the
    // letter being tapped, inverted in the cursor block.
    function drawLcd(s) {
      const [left, top, right, bottom] = lcd.screen;
      context.save();
      context.beginPath();
      context.rect(left, top, right - left, bottom - top);
      context.clip();
      context.font = font;
      const formEntry = s.state === 'FormEntryState';
      const cursorX = lcd.textLeft + lcd.cellWidth * s.cursor[1];
      const cursorY = lcd.textTop + lcd.cursorPitch * s.cursor[0];
      if (formEntry) drawPicture(art.cursorBlock, cursorX, cursorY + lcd.cursorDrop);
      if (s.alpha) drawPicture(art.alphaOn, lcd.alpha[0], lcd.alpha[1]);
      drawRows(s);
      if (s.state === 'MainMenuState') {
        drawPicture(art.clockBar, lcd.textLeft, lcd.clockBarTop);
        context.fillStyle = '#000000';
        drawRow(lcd.clockTextTop, s.clock);
      }
      if (formEntry && s.pending !== null) {
        drawPicture(art.cursorBlock, cursorX, cursorY + lcd.cursorDrop);
        context.fillStyle = '#ffffff';
        drawCell(cursorX, cursorY, s.pending);
      }
      context.restore();
    }
    return function draw(s, pressed) {
      context.clearRect(0, 0, canvas.width, canvas.height);
      drawPicture(art.body, 0, 0);
      for (const key of layout.keys) {
        if (!pressed.has(key.code)) continue;
        drawPicture(art.pressed[key.code], key.image[0], key.image[1]);
      }
      drawLcd(s);
    };
  }

  // What assistive technology reads: the display's text as the picture's label (the rows that
  // say something, as the core reads the display out), and in the live region the words the
  // core says of each change, as the desktop's screen reader hears. The same words twice ("1",
  // "1") differ by a trailing no-break space, since a browser tells only a text that changed.
  // While the Scan input is held open the region stays empty (the browser tells it again when
  // the page behind the dialog comes back) and the latest words wait for `release`.
  function makeAnnouncer(core, canvas) {
    const live = document.getElementById('lcd-live');
    let shownText = null;
    let held = null;
    function tell(words) {
      live.textContent = live.textContent === words ? words + '\u00a0' : words;
    }
    const announce = function (s) {
      if (s.spokenText !== shownText) {
        canvas.setAttribute('aria-label',
                            'Terminal display: ' + s.spokenText.split('\n').join(', '));
        shownText = s.spokenText;
      }
      const words = core.UTF8ToString(core._appgen_spoken());
      if (!words) return;
      if (held === null) tell(words); else held = words;
    };
    announce.hold = function () {
      if (held !== null) return;
      held = '';
      live.textContent = '';
    };
    announce.release = function () {
      const words = held;
      held = null;
      if (words) tell(words);
    };
    return announce;
  }

  // The terminal the page shows: the core's screen, the keys held down, and the core fed with
  // presses and scans, each followed by the new screen.
  function makeTerminal(core, draw, announce) {
    const boxes = document.getElementById('boxes');
    const terminal = { screen: null, pressed: new Set() };
    terminal.redraw = function () {
      if (terminal.screen) draw(terminal.screen, terminal.pressed);
    };
    terminal.refresh = function () {
      terminal.screen = JSON.parse(core.UTF8ToString(core._appgen_screen()));
      draw(terminal.screen, terminal.pressed);
      announce(terminal.screen);
      if (terminal.screen.boxes.length) boxes.textContent = terminal.screen.boxes.join('\n');
      window.appgenTerminal.screen = terminal.screen;
    };
    terminal.press = function (code) {
      boxes.textContent = '';
      core._appgen_press(code);
      terminal.refresh();
    };
    terminal.scan = function (data) {
      withString(core, data, function (at) { core._appgen_scan(at); });
      terminal.refresh();
    };
    return terminal;
  }

  // The Scan input with the desktop's texts (caption, labels, OK and Cancel) and the core's line
  // of where the scan goes; `scan` takes the data as the form is submitted (OK or Enter),
  // before the dialog closes, and `closed` runs once it has closed. The list of last scans is
  // left out while there are none.
  function makeScanInput(texts, scan, closed) {
    const dialog = document.getElementById('scan-dialog');
    const input = document.getElementById('scan-data');
    const recent = document.getElementById('scan-recent');
    const recentRow = document.getElementById('scan-recent-row');
    const target = document.getElementById('scan-target');
    document.getElementById('scan-title').textContent = texts['0'];
    document.getElementById('scan-data-label').textContent = texts['901'];
    document.getElementById('scan-recent-label').textContent = texts['902'];
    document.getElementById('scan-ok').textContent = texts['1'];
    document.getElementById('scan-cancel').textContent = texts['2'];
    recent.addEventListener('change', function () { input.value = recent.value; });
    document.getElementById('scan-form').addEventListener('submit', function (event) {
      if (event.submitter && event.submitter.value === 'cancel') return;
      scan(input.value);
    });
    dialog.addEventListener('close', closed);
    return {
      isOpen: function () { return dialog.open; },
      show: function (recentScans, targetText) {
        target.textContent = targetText;
        input.value = '';
        recent.replaceChildren(...recentScans.map(function (data) {
          const option = document.createElement('option');
          option.value = option.textContent = data;
          return option;
        }));
        recentRow.hidden = recentScans.length === 0;
        dialog.showModal();
        input.focus();
      },
    };
  }

  // A button over a pictured key: drawn pressed while the pointer holds it, pressed on a click.
  // Its hit range goes to the styles in the picture's logical pixels, which place and scale it
  // with the picture (and on a touch screen grow it to a finger's size).
  function keyButton(key, terminal, press) {
    const button = document.createElement('button');
    const [l, t, r, b] = key.hit;
    button.type = 'button';
    button.style.setProperty('--x', l);
    button.style.setProperty('--y', t);
    button.style.setProperty('--w', r - l + 1);
    button.style.setProperty('--h', b - t + 1);
    button.setAttribute('aria-label', key.name);
    button.dataset.code = key.code;
    if (key.keyboard) button.title = key.name + ' (' + key.keyboard + ')';
    button.addEventListener('pointerdown', function () {
      terminal.pressed.add(key.code);
      terminal.redraw();
    });
    const release = function () {
      if (terminal.pressed.delete(key.code)) terminal.redraw();
    };
    button.addEventListener('pointerup', release);
    button.addEventListener('pointerleave', release);
    button.addEventListener('click', function () { press(key.code); });
    return button;
  }

  // The keys' buttons in the order a person reads the keypad: row by row, left to right, the
  // scan key in its row.
  function addKeyButtons(layout, terminal, press) {
    const ordered = layout.keys.slice().sort(function (a, b) {
      return a.hit[1] - b.hit[1] || a.hit[0] - b.hit[0];
    });
    const scanButton = { code: ScanKey, name: 'Scan', keyboard: 'F3', hit: layout.scanKey };
    ordered.splice(ordered.findIndex(function (k) { return k.hit[1] > scanButton.hit[1]; }) + 1,
                   0, scanButton);
    const keysBox = document.getElementById('keys');
    for (const key of ordered) keysBox.appendChild(keyButton(key, terminal, press));
  }

  function fillKeyboardHelp(rows) {
    const help = document.querySelector('#keyboard-help tbody');
    for (const [keyboard, pictured] of rows) {
      const row = help.insertRow();
      row.insertCell().textContent = keyboard;
      row.insertCell().textContent = pictured;
    }
  }

  // The PC keys the core maps to pictured keys, held down while they are; auto-repeat and the
  // keys of an open Scan input press nothing.
  function listenToKeyboard(core, terminal, scanInput, press) {
    document.addEventListener('keydown', function (event) {
      if (scanInput.isOpen() || event.repeat) return;
      const code = withString(core, event.key, function (at) {
        return core._appgen_keyboard_key(at, event.ctrlKey || event.altKey || event.metaKey);
      });
      if (!code) return;
      event.preventDefault();
      if (code !== ScanKey) terminal.pressed.add(code);
      press(code);
    });
    document.addEventListener('keyup', function (event) {
      const code = withString(core, event.key, function (at) {
        return core._appgen_keyboard_key(at, 0);
      });
      if (terminal.pressed.delete(code)) terminal.redraw();
    });
  }

  // The page's local time, which the terminal's clock shows.
  function setTime(core) {
    const now = new Date();
    core._appgen_set_time(now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(),
                          now.getMinutes(), now.getSeconds());
  }

  // Starts the terminal on the page's template; false when the core refuses its bytes.
  function startCore(core, template) {
    setTime(core);
    const bytes = decodeBase64(template);
    const at = core._malloc(bytes.length);
    core.HEAPU8.set(bytes, at);
    const started = core._appgen_start(at, bytes.length);
    core._free(at);
    return started !== 0;
  }

  // The design's report, put into the page as the script starts, before the document has
  // loaded: a screen reader takes in the page's headings and tables then (Orca does not look
  // again for those of a shadow root filled in later). Its own styles stay inside it.
  function fillReport() {
    const host = document.getElementById('report');
    host.attachShadow({ mode: 'open' }).innerHTML = host.dataset.source;
    host.removeAttribute('data-source');
  }

  // The page is ready once the first screen has been painted.
  function afterFirstPaint() {
    requestAnimationFrame(function () {
      setTimeout(function () { document.body.dataset.ready = 'true'; }, 0);
    });
  }

  // The core and the pictures get ready side by side: the terminal is started and its keys
  // are placed while the pictures decode, which the first screen then waits for.
  async function start(art, pictures) {
    const canvas = document.getElementById('picture');
    const core = await createCore();
    mark('appgen-core');
    const layout = JSON.parse(core.UTF8ToString(core._appgen_layout()));
    let draw = function () {}; // the painter, once the pictures are there
    const announce = makeAnnouncer(core, canvas);
    const terminal = makeTerminal(core, function (s, pressed) { draw(s, pressed); }, announce);
    // What the display did while the Scan input was open is said once it has closed.
    const scanInput = makeScanInput(layout.scanTexts, terminal.scan, announce.release);
    const press = function (code) {
      if (code !== ScanKey) {
        terminal.press(code);
        return;
      }
      announce.hold();
      scanInput.show(terminal.screen.recentScans, core.UTF8ToString(core._appgen_scan_target()));
    };
    addKeyButtons(layout, terminal, press);
    fillKeyboardHelp(layout.keyboardHelp);
    listenToKeyboard(core, terminal, scanInput, press);
    if (!startCore(core, pageData.template)) {
      document.getElementById('boxes').textContent =
        'This page holds a template that the terminal cannot read.';
      return;
    }
    draw = makePainter(canvas, art, await pictures, layout);
    terminal.refresh();
    document.getElementById('noscript-note').hidden = true;
    mark('appgen-first-screen');
    afterFirstPaint();
    setInterval(function () {
      setTime(core);
      core._appgen_tick();
      terminal.refresh();
    }, 100);
  }

  // For automation and tests: the screen the page shows now.
  window.appgenTerminal = { screen: null };
  fillReport();
  const art = JSON.parse(document.getElementById('appgen-artwork').textContent);
  start(art, loadPictures(art)).catch(function (error) {
    document.getElementById('boxes').textContent = 'The terminal could not start: ' + error;
  });
})();
