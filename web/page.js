// The page's side of the pictured terminal: it draws what the core says and forwards the
// keys, the 100 ms ticks and the scans to it. Every rule of the terminal is in the core.
'use strict';
(function () {
  const ScanKey = 100; // the code the core gives the scan key, which has no picture

  function loadImage(url) {
    return new Promise(function (resolve, reject) {
      const image = new Image();
      image.onload = function () { resolve(image); };
      image.onerror = reject;
      image.src = url;
    });
  }

  function decodeBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  function withString(core, text, use) {
    const size = core.lengthBytesUTF8(text) + 1;
    const at = core._malloc(size);
    core.stringToUTF8(text, at, size);
    try { return use(at); } finally { core._free(at); }
  }

  // The exported artwork's pictures: the body, the LCD's bars and blocks, each key pressed.
  async function loadPictures(art) {
    const images = { pressed: {} };
    const names = ['body', 'cursorBlock', 'highlightBar', 'clockBar', 'alphaOn'];
    await Promise.all(names.map(async function (n) { images[n] = await loadImage(art[n]); })
      .concat(Object.keys(art.pressed).map(async function (code) {
        images.pressed[code] = await loadImage(art.pressed[code]);
      })));
    return images;
  }

  // Draws the terminal as the desktop does: its pictures at their logical size, the keys held
  // down, and the LCD's fixed-pitch cells laid out by the core's figures.
  function makePainter(canvas, art, images, layout) {
    const lcd = layout.lcd;
    canvas.width = images.body.naturalWidth;
    canvas.height = images.body.naturalHeight;
    const context = canvas.getContext('2d');
    context.scale(art.scale, art.scale);
    const font = lcd.font.weight + ' ' + lcd.font.pixelSize + 'px "' + lcd.font.family +
                 '", "Liberation Mono", Menlo, Consolas, monospace';

    function drawImage(image, x, y) {
      context.drawImage(image, x, y, image.naturalWidth / art.scale, image.naturalHeight / art.scale);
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
          drawImage(images.highlightBar, lcd.textLeft, y + lcd.highlightDrop);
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
      if (formEntry) drawImage(images.cursorBlock, cursorX, cursorY + lcd.cursorDrop);
      if (s.alpha) drawImage(images.alphaOn, lcd.alpha[0], lcd.alpha[1]);
      drawRows(s);
      if (s.state === 'MainMenuState') {
        drawImage(images.clockBar, lcd.textLeft, lcd.clockBarTop);
        context.fillStyle = '#000000';
        drawRow(lcd.clockTextTop, s.clock);
      }
      if (formEntry && s.pending !== null) {
        drawImage(images.cursorBlock, cursorX, cursorY + lcd.cursorDrop);
        context.fillStyle = '#ffffff';
        drawCell(cursorX, cursorY, s.pending);
      }
      context.restore();
    }
    return function draw(s, pressed) {
      context.clearRect(0, 0, canvas.width, canvas.height);
      drawImage(images.body, 0, 0);
      for (const key of layout.keys) {
        if (!pressed.has(key.code)) continue;
        drawImage(images.pressed[key.code], key.image[0], key.image[1]);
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

  async function start() {
    const data = JSON.parse(document.getElementById('appgen-data').textContent);
    const art = JSON.parse(document.getElementById('appgen-artwork').textContent);
    const canvas = document.getElementById('picture');
    // The core compiles while the pictures decode.
    const [core, images] = await Promise.all([createAppgenCore(), loadPictures(art)]);
    const layout = JSON.parse(core.UTF8ToString(core._appgen_layout()));
    const announce = makeAnnouncer(core, canvas);
    const terminal = makeTerminal(core, makePainter(canvas, art, images, layout), announce);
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
    if (!startCore(core, data.template)) {
      document.getElementById('boxes').textContent =
        'This page holds a template that the terminal cannot read.';
      return;
    }
    terminal.refresh();
    document.getElementById('noscript-note').hidden = true;
    if (window.performance && performance.mark) performance.mark('appgen-first-screen');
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
  start().catch(function (error) {
    document.getElementById('boxes').textContent = 'The terminal could not start: ' + error;
  });
})();
