// The page's "Download to a terminal...": the settings of the desktop's Preferences (how the
// terminal is reached, the speed), the browser's port chooser, and while the core downloads
// (web/web_download.cpp) its progress, phases, Cancel and messages. The download runs in a
// core of its own, made on the first download, so the pictured terminal runs on beside it.
// Where the browser has no Web Serial, the button says so and what to use instead.
'use strict';
(function () {
  const Answer = { Ok: 0, Cancel: 1, Yes: 2, No: 3 };        // the core's Answer
  const Buttons = [['Ok'], ['Ok', 'Cancel'], ['Yes', 'No'], ['Yes', 'No'],
                   ['Yes', 'No', 'Cancel']];                    // by MessageButtons
  const DefaultButton = [0, 0, 0, 1, 0];
  const ButtonTexts = { Ok: 'OK', Cancel: 'Cancel', Yes: 'Yes', No: 'No' };
  const Transferred = 0;                                       // DownloadResult::Transferred
  const Progress = { Open: 0, Value: 1, Phase: 2, Close: 3 };

  const Markup =
    '<h3 id="download-heading">Download</h3>' +
    '<p><button type="button" id="download-open">Download to a terminal...</button></p>' +
    '<p id="download-unavailable" class="note" hidden>This browser cannot reach serial ports ' +
    '(it has no Web Serial). To put the application on a terminal, open this page in ' +
    'Chromium or Edge 89 or later, or Firefox 151 or later, or use the desktop program ' +
    '<code>appgen</code> or <code>appgen-cli download</code>.</p>' +
    '<dialog id="download-dialog" aria-labelledby="download-title">' +
    '<h3 id="download-title">Download to a terminal</h3>' +
    '<div id="download-settings">' +
    '<p><label for="download-via">Download via:</label> <select id="download-via"></select></p>' +
    '<p><label for="download-speed">Baud rate:</label> <select id="download-speed"></select></p>' +
    '<p class="buttons"><button type="button" id="download-start">Choose the port and ' +
    'download</button> <button type="button" id="download-close">Close</button></p></div>' +
    '<div id="download-progress" hidden><p><strong id="download-caption"></strong><br>' +
    '<span id="download-text"></span></p>' +
    '<p><progress id="download-bar" max="100" value="0"></progress></p>' +
    '<p id="download-phase"></p>' +
    '<p class="buttons"><button type="button" id="download-cancel">Cancel</button></p></div>' +
    '<div id="download-message" role="alertdialog" aria-labelledby="download-message-caption" ' +
    'aria-describedby="download-message-text" hidden>' +
    '<p><strong id="download-message-caption"></strong></p>' +
    '<p id="download-message-text"></p><p class="buttons" id="download-message-buttons"></p></div>' +
    '<p id="download-status" role="status"></p>' +
    '<details id="download-help"><summary>If no port can be chosen or opened</summary><ul>' +
    '<li>On Linux the serial ports belong to the group <code>dialout</code>: add yourself with ' +
    '<code>sudo usermod -aG dialout $USER</code>, then log out and in again.</li>' +
    '<li>Another program may hold the port: ModemManager, brltty (which takes some USB serial ' +
    'adapters for a braille display) or a terminal program such as minicom or screen. Close ' +
    'it or stop it, then try again.</li>' +
    '<li>On Windows a USB serial adapter needs its driver: when the port is missing from the ' +
    'browser\'s list, install the driver from the adapter\'s maker.</li>' +
    '<li>A port that vanished (its adapter unplugged) is not offered again until it is ' +
    'plugged in; then choose it anew.</li></ul></details>' +
    '<div id="download-live" class="visually-hidden" aria-live="polite" aria-atomic="true">' +
    '</div></dialog>';

  function byId(id) { return document.getElementById(id); }

  function templateBytes() {
    const data = JSON.parse(byId('appgen-data').textContent);
    const raw = atob(data.template);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // The port as the core's messages name it.
  function portName(port) {
    const info = port.getInfo ? port.getInfo() : {};
    const hex = function (n) { return n.toString(16).toUpperCase().padStart(4, '0'); };
    if (info && info.usbVendorId !== undefined && info.usbProductId !== undefined)
      return 'USB port ' + hex(info.usbVendorId) + ':' + hex(info.usbProductId);
    return 'the chosen port';
  }

  function makePanel(section) {
    const dialog = byId('download-dialog');
    const settings = byId('download-settings');
    const progress = byId('download-progress');
    const message = byId('download-message');
    const status = byId('download-status');
    const live = byId('download-live');
    const panel = { link: null, cancelled: false, busy: false, core: null, done: null };

    function tell(text) { live.textContent = text; }
    function setStatus(text) {
      status.textContent = text;
      if (text) tell(text);
    }

    // What the core calls (Module.webSerial): the link, the clock, the progress, the messages.
    const host = {
      open: function () { return panel.link.open.apply(null, arguments); },
      openFailure: function () { return panel.link.openFailure(); },
      setSignals: function (dtr, rts) { return panel.link.setSignals(dtr, rts); },
      write: function (bytes, deadline) { return panel.link.write(bytes, deadline); },
      read: function (count, deadline) { return panel.link.read(count, deadline); },
      purge: function () { return panel.link.purge(); },
      close: function () { return panel.link.close(); },
      lost: function () { return panel.link.lost(); },
      now: window.appgenSerialLink.clock.now,
      sleepUntil: window.appgenSerialLink.clock.sleepUntil,
      progress: function (what, text, value) {
        if (what === Progress.Open) {
          const [caption, line] = text.split('\n');
          byId('download-caption').textContent = caption;
          byId('download-text').textContent = line;
          byId('download-bar').value = 0;
          byId('download-phase').textContent = '';
          panel.cancelled = false;
          settings.hidden = true;
          progress.hidden = false;
          byId('download-cancel').focus();
          section.dataset.phase = '';
        } else if (what === Progress.Value) {
          byId('download-bar').value = value;
        } else if (what === Progress.Phase) {
          byId('download-phase').textContent = text;
          section.dataset.phase = text;
          tell(text);
        } else {
          progress.hidden = true;
        }
      },
      cancelled: function () { return panel.cancelled; },
      message: function (caption, text, icon, buttons) {
        return new Promise(function (resolve) {
          byId('download-message-caption').textContent = caption;
          byId('download-message-text').textContent = text;
          const box = byId('download-message-buttons');
          box.replaceChildren();
          const names = Buttons[buttons] || Buttons[0];
          names.forEach(function (name, i) {
            const button = document.createElement('button');
            button.type = 'button';
            button.textContent = ButtonTexts[name];
            button.dataset.answer = name;
            button.addEventListener('click', function () {
              message.hidden = true;
              resolve(Answer[name]);
            });
            box.appendChild(button);
            if (i > 0) box.insertBefore(document.createTextNode(' '), button);
          });
          progress.hidden = true;
          message.hidden = false;
          box.children[DefaultButton[buttons] || 0].focus();
        });
      },
      finished: function (result) { panel.done(result); },
    };

    async function core() {
      if (!panel.core)
        panel.core = await createAppgenCore({
          webSerial: host,
          instantiateWasm: function (imports, receive) {
            return window.appgenInstantiateCore(imports, receive);
          },
        });
      return panel.core;
    }

    function fillChoices(texts) {
      const fill = function (select, items) {
        select.replaceChildren(...items.map(function (text, i) {
          const option = document.createElement('option');
          option.value = String(i);
          option.textContent = text.trim();
          return option;
        }));
      };
      fill(byId('download-via'), texts.via);
      fill(byId('download-speed'), texts.speeds);
    }

    // One download: the chooser, then the core's download on the chosen port, which is closed
    // on every way out.
    async function download() {
      if (panel.busy) return;
      let port;
      try {
        port = await navigator.serial.requestPort();
      } catch (error) {
        setStatus(error && error.name === 'NotFoundError'
          ? 'No port was chosen. If the terminal\'s port is not offered, see below.'
          : 'The browser offered no port: ' + (error && error.message ? error.message : error));
        byId('download-help').open = true;
        return;
      }
      panel.busy = true;
      section.dataset.state = 'busy';
      delete section.dataset.result;
      setStatus('');
      const c = await core();
      panel.link = window.appgenSerialLink.make(port);
      const bytes = templateBytes();
      const throughCradle = byId('download-via').value === '0' ? 1 : 0;
      const speed = Number(byId('download-speed').value);
      const name = portName(port);
      let result;
      const at = c._malloc(bytes.length);
      const nameSize = c.lengthBytesUTF8(name) + 1;
      const nameAt = c._malloc(nameSize);
      try {
        c.HEAPU8.set(bytes, at);
        c.stringToUTF8(name, nameAt, nameSize);
        result = await new Promise(function (resolve) {
          panel.done = resolve;
          c._appgen_download(at, bytes.length, nameAt, throughCradle, speed);
        });
      } finally {
        c._free(at);
        c._free(nameAt);
        const lost = panel.link.lostReason();
        await panel.link.close();
        progress.hidden = true;
        message.hidden = true;
        settings.hidden = false;
        panel.busy = false;
        section.dataset.state = 'idle';
        section.dataset.result = String(result);
        if (result === Transferred) setStatus('The application is on the terminal.');
        else if (lost) setStatus('Not downloaded: the port was lost (' + lost + ').');
        else setStatus('Not downloaded.');
        if (result !== Transferred && !lost && result === 2) byId('download-help').open = true;
        byId('download-start').focus();
      }
    }

    // The choices are filled once, so that they stay as the user left them.
    byId('download-open').addEventListener('click', async function () {
      if (!byId('download-via').options.length) {
        const c = await core();
        fillChoices(JSON.parse(c.UTF8ToString(c._appgen_download_texts())));
      }
      dialog.showModal();
      byId('download-start').focus();
    });
    byId('download-start').addEventListener('click', download);
    byId('download-close').addEventListener('click', function () { dialog.close(); });
    byId('download-cancel').addEventListener('click', function () { panel.cancelled = true; });
    // Escape stops a download as Cancel does, and does not close the dialog under it.
    dialog.addEventListener('cancel', function (event) {
      if (!panel.busy) return;
      event.preventDefault();
      if (!progress.hidden) panel.cancelled = true;
    });
    // A page that goes away lets go of the port.
    window.addEventListener('pagehide', function () {
      panel.cancelled = true;
      if (panel.link) panel.link.close();
    });
  }

  const section = document.createElement('section');
  section.id = 'download';
  section.className = 'download';
  section.setAttribute('aria-labelledby', 'download-heading');
  section.innerHTML = Markup;
  const after = document.getElementById('boxes');
  after.parentNode.insertBefore(section, after.nextSibling);
  section.dataset.state = 'idle';
  if (!('serial' in navigator) || !navigator.serial) {
    byId('download-open').disabled = true;
    byId('download-open').setAttribute('aria-describedby', 'download-unavailable');
    byId('download-unavailable').hidden = false;
    section.dataset.state = 'unavailable';
    return;
  }
  makePanel(section);
})();
