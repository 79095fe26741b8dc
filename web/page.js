// The page's side of the pictured terminal: it draws what the core says and forwards the
// keys, the 100 ms ticks and the scans to it. Every rule of the terminal is in the core.
'use strict';
(function () {
  const data = JSON.parse(document.getElementById('appgen-data').textContent);
  const art = JSON.parse(document.getElementById('appgen-artwork').textContent);
  const canvas = document.getElementById('picture');
  const keysBox = document.getElementById('keys');
  const live = document.getElementById('lcd-live');
  const boxes = document.getElementById('boxes');
  const scanDialog = document.getElementById('scan-dialog');
  const scanInput = document.getElementById('scan-data');
  const scanRecent = document.getElementById('scan-recent');
  const ScanKey = 100;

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

  async function start() {
    const images = {};
    const names = ['body', 'cursorBlock', 'highlightBar', 'clockBar', 'alphaOn'];
    await Promise.all(names.map(async function (n) { images[n] = await loadImage(art[n]); }));
    images.pressed = {};
    await Promise.all(Object.keys(art.pressed).map(async function (code) {
      images.pressed[code] = await loadImage(art.pressed[code]);
    }));
    const core = await createAppgenCore();
    const layout = JSON.parse(core.UTF8ToString(core._appgen_layout()));
    const lcd = layout.lcd;
    const pressed = new Set();
    let screen = null;
    let shownText = null;

    function setTime() {
      const now = new Date();
      core._appgen_set_time(now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(),
                            now.getMinutes(), now.getSeconds());
    }

    // The LCD's fixed-pitch cells, laid out by the core's figures as the desktop's LCD painter
    // lays them out.
    canvas.width = images.body.naturalWidth;
    canvas.height = images.body.naturalHeight;
    const context = canvas.getContext('2d');
    context.scale(art.scale, art.scale);
    const font = lcd.font.weight + ' ' + lcd.font.pixelSize + 'px "' + lcd.font.family +
                 '", "Liberation Mono", Menlo, Consolas, monospace';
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
    // Each picture at its logical size, as the desktop draws it.
    function drawImage(image, x, y) {
      context.drawImage(image, x, y, image.naturalWidth / art.scale, image.naturalHeight / art.scale);
    }
    function draw() {
      context.clearRect(0, 0, canvas.width, canvas.height);
      drawImage(images.body, 0, 0);
      for (const key of layout.keys) {
        if (!pressed.has(key.code)) continue;
        drawImage(images.pressed[key.code], key.image[0], key.image[1]);
      }
      const s = screen;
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

    // The screen reader hears what the core says of each change, as the desktop's does.
    function announce() {
      const words = core.UTF8ToString(core._appgen_spoken());
      if (words) live.textContent = words;
    }

    function refresh() {
      const text = core.UTF8ToString(core._appgen_screen());
      screen = JSON.parse(text);
      draw();
      if (screen.text !== shownText) {
        canvas.setAttribute('aria-label', 'Terminal display: ' + screen.text.split('\n').join(', '));
        shownText = screen.text;
      }
      announce();
      if (screen.boxes.length) boxes.textContent = screen.boxes.join('\n');
      window.appgenTerminal.screen = screen;
    }

    function press(code) {
      if (code === ScanKey) { openScan(); return; }
      boxes.textContent = '';
      core._appgen_press(code);
      refresh();
    }

    // The Scan input's texts, as the desktop's: caption, labels, OK and Cancel.
    const scanTexts = layout.scanTexts;
    document.getElementById('scan-title').textContent = scanTexts['0'];
    document.getElementById('scan-data-label').textContent = scanTexts['901'];
    document.getElementById('scan-recent-label').textContent = scanTexts['902'];
    document.getElementById('scan-ok').textContent = scanTexts['1'];
    document.getElementById('scan-cancel').textContent = scanTexts['2'];
    scanRecent.addEventListener('change', function () { scanInput.value = scanRecent.value; });

    function openScan() {
      scanInput.value = '';
      scanRecent.replaceChildren(...screen.recentScans.map(function (data) {
        const option = document.createElement('option');
        option.value = option.textContent = data;
        return option;
      }));
      scanDialog.showModal();
      scanInput.focus();
    }
    // The scan goes in as the form is submitted (OK or Enter), before the dialog closes.
    document.getElementById('scan-form').addEventListener('submit', function (event) {
      if (event.submitter && event.submitter.value === 'cancel') return;
      withString(core, scanInput.value, function (at) { core._appgen_scan(at); });
      refresh();
    });

    // Keys in the order a person reads the keypad: row by row, left to right.
    const ordered = layout.keys.slice().sort(function (a, b) {
      return a.hit[1] - b.hit[1] || a.hit[0] - b.hit[0];
    });
    const scanButton = { code: ScanKey, name: 'Scan', keyboard: 'F3', hit: layout.scanKey };
    ordered.splice(ordered.findIndex(function (k) { return k.hit[1] > scanButton.hit[1]; }) + 1,
                   0, scanButton);
    for (const key of ordered) {
      const button = document.createElement('button');
      const [l, t, r, b] = key.hit;
      button.type = 'button';
      button.style.left = l + 'px';
      button.style.top = t + 'px';
      button.style.width = (r - l + 1) + 'px';
      button.style.height = (b - t + 1) + 'px';
      button.setAttribute('aria-label', key.name);
      button.dataset.code = key.code;
      if (key.keyboard) button.title = key.name + ' (' + key.keyboard + ')';
      button.addEventListener('pointerdown', function () {
        pressed.add(key.code);
        if (screen) draw();
      });
      const release = function () {
        if (pressed.delete(key.code) && screen) draw();
      };
      button.addEventListener('pointerup', release);
      button.addEventListener('pointerleave', release);
      button.addEventListener('click', function () { press(key.code); });
      keysBox.appendChild(button);
    }

    const help = document.querySelector('#keyboard-help tbody');
    for (const [keyboard, pictured] of layout.keyboardHelp) {
      const row = help.insertRow();
      row.insertCell().textContent = keyboard;
      row.insertCell().textContent = pictured;
    }

    document.addEventListener('keydown', function (event) {
      if (scanDialog.open || event.repeat) return;
      const code = withString(core, event.key, function (at) {
        return core._appgen_keyboard_key(at, event.ctrlKey || event.altKey || event.metaKey);
      });
      if (!code) return;
      event.preventDefault();
      if (code !== ScanKey) pressed.add(code);
      press(code);
    });
    document.addEventListener('keyup', function (event) {
      const code = withString(core, event.key, function (at) {
        return core._appgen_keyboard_key(at, 0);
      });
      if (pressed.delete(code) && screen) draw();
    });

    setTime();
    const bytes = decodeBase64(data.template);
    const at = core._malloc(bytes.length);
    core.HEAPU8.set(bytes, at);
    const started = core._appgen_start(at, bytes.length);
    core._free(at);
    if (!started) {
      boxes.textContent = 'This page holds a template that the terminal cannot read.';
      return;
    }
    refresh();
    document.getElementById('noscript-note').hidden = true;
    document.body.dataset.ready = 'true';
    if (window.performance && performance.mark) performance.mark('appgen-first-screen');
    setInterval(function () {
      setTime();
      core._appgen_tick();
      refresh();
    }, 100);
  }

  // For automation and tests: the screen the page shows now.
  window.appgenTerminal = { screen: null };
  start().catch(function (error) {
    document.getElementById('boxes').textContent = 'The terminal could not start: ' + error;
  });
})();
