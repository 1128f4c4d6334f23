// The page's side of the web host (joined to the module's script at build time): the
// canvas, the key, text and resize events queued for the program, the screen as text for
// screen readers, the bell, the ending notice. The program waits on awaitEvent's promise;
// the page runs no timer and polls nothing.

// The module compiles while the page sets itself up, from the bytes the page's preload link
// is already fetching; the runtime then instantiates it from here. A server that gives the
// module another type than application/wasm has it compiled from its bytes instead. A page
// opened as a file fetches nothing (browsers refuse it; the page says so) and never starts.
Module.instantiateWasm = (() => {
  if (location.protocol === 'file:') return () => ({});
  const fetchModule = () => fetch('orbitalis.wasm', {credentials: 'same-origin'});
  const compiled = WebAssembly.compileStreaming(fetchModule())
      .catch(() => fetchModule().then(response => response.arrayBuffer()).then(bytes => WebAssembly.compile(bytes)));
  return (imports, receive) => {
    compiled.then(module => WebAssembly.instantiate(module, imports).then(instance => receive(instance, module)))
        .catch(error => abort(error));
    return {};
  };
})();

Module.page = (() => {
  const NO_EVENT = -1, RESIZED = -2;
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const notice = document.getElementById('notice');
  const consoleElement = document.getElementById('console');
  const rows = document.getElementById('rows');
  const said = document.getElementById('said');
  const field = document.getElementById('line');
  const SAID_KEPT = 3;  // entries the live region keeps, so that browsing it reads little twice
  const events = [];
  let wake = null;
  let keyText = 0;  // the module's buffer for a key event's code and key
  const KEY_TEXT_BYTES = 64;

  function push(event) {
    events.push(event);
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  }

  function modifierBits(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
        (e.getModifierState('AltGraph') ? 8 : 0) | (e.metaKey ? 16 : 0);
  }

  // The program's key mapper: the keystroke a key event types, or NO_EVENT.
  function keystroke(code, key, modifiers) {
    if (!keyText) keyText = Module._malloc(2 * KEY_TEXT_BYTES);
    stringToUTF8(code, keyText, KEY_TEXT_BYTES);
    stringToUTF8(key, keyText + KEY_TEXT_BYTES, KEY_TEXT_BYTES);
    return Module._orbitalis_web_key(keyText, keyText + KEY_TEXT_BYTES, modifiers);
  }

  // The mapper decides at once whether the key is the program's; only then does the
  // browser not act on it, and then no input event follows for the same key. Compositions,
  // dead keys and a soft keyboard's keys (229) are left to the browser: their text arrives
  // as input.
  addEventListener('keydown', e => {
    if (e.isComposing || e.keyCode === 229 || e.key === 'Dead' || !Module.calledRun) return;
    const typed = keystroke(e.code, e.key, modifierBits(e));
    if (typed === NO_EVENT) return;
    e.preventDefault();
    push(typed);
  });

  // Text from a soft keyboard, an input method, dictation or a paste, typed a character at a
  // time through the one rule for typed characters (a line end is Enter); the field is not
  // changed by it, it only mirrors the program's line.
  function typeText(text) {
    if (!text || !Module.calledRun) return;
    for (const c of text.replace(/\r\n?/g, '\n')) {
      const typed = keystroke('', c === '\n' ? 'Enter' : c, 0);
      if (typed !== NO_EVENT) push(typed);
    }
  }
  // What a soft keyboard's input does as the program's keys.
  function typeInput(e) {
    const type = e.inputType;
    if (type === 'insertLineBreak' || type === 'insertParagraph') typeText('\n');
    else if (type === 'deleteContentBackward') push(keystroke('', 'Backspace', 0));
    else if (type === 'deleteContentForward') push(keystroke('', 'Delete', 0));
    else if (type.startsWith('insert')) typeText(e.data || (e.dataTransfer && e.dataTransfer.getData('text/plain')));
  }
  let mirrored = '', mirroredCaret = 0;
  function mirror() {
    if (field.value !== mirrored) field.value = mirrored;
    field.setSelectionRange(mirroredCaret, mirroredCaret);
  }
  field.addEventListener('beforeinput', e => {
    if (e.isComposing || e.inputType === 'insertCompositionText' || !e.cancelable) return;
    e.preventDefault();
    typeInput(e);
  });
  // An input the page could not cancel: typed all the same, then the field put back.
  field.addEventListener('input', e => {
    if (e.isComposing || e.inputType === 'insertCompositionText') return;
    typeInput(e);
    mirror();
  });
  field.addEventListener('compositionend', e => {
    typeText(e.data);
    mirror();
  });

  // A tap gives the field the focus, which brings up a phone's keyboard; the console element
  // keeps the focus otherwise.
  consoleElement.addEventListener('touchend', e => {
    e.preventDefault();
    field.focus();
  });
  consoleElement.focus();

  // A new size or pixel ratio (zoom, another display) places the picture again.
  addEventListener('resize', () => push(RESIZED));
  function watchRatio() {
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
      push(RESIZED);
      watchRatio();
    }, {once: true});
  }
  watchRatio();

  // The module stops for good on an internal fault; the page says so instead of freezing.
  Module.onAbort = what => {
    notice.textContent = `ORBITALIS stopped on an internal error (${what}). Reload the page to start again.`;
    notice.hidden = false;
  };

  let audio = null, tones = 0;
  let firstFrame = true;
  // The raster at its own size, for a picture drawn into the covering canvas.
  let raster = null, rasterContext = null;
  // The program's 640x200 pixels seen in place, made again only when they move or the
  // module's memory grows (which replaces its buffer), so that frames leave no garbage.
  let image = null;
  function pictureAt(rgba) {
    if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== rgba)
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 200 * 4), 640, 200);
    return image;
  }

  let returnTo = null;  // where the focus goes back to when the edited line ends
  return {
    takeEvent: () => events.length ? events.shift() : NO_EVENT,
    async awaitEvent() {
      while (!events.length) await new Promise(resolve => wake = resolve);
      return events.shift();
    },
    dropKeys() {
      const kept = events.filter(e => e < 0);
      events.length = 0;
      events.push(...kept);
    },
    deviceWidth: () => Math.round(innerWidth * devicePixelRatio),
    deviceHeight: () => Math.round(innerHeight * devicePixelRatio),

    // By whole factors, where the picture's place lies on whole CSS pixels (at every whole
    // ratio and at most others), the canvas is the raster itself, 640x200, and the browser
    // scales it there without smoothing: nothing is drawn twice, and the first frame is
    // not held up by a covering canvas being made.
    // Answers 'cleared' when the canvas took that size now, 'kept' when it had it, and ''
    // when the place is not on whole CSS pixels.
    place(x, y, width, height) {
      const css = [x, y, width, height].map(v => v / devicePixelRatio);
      if (!css.every(Number.isInteger)) return '';
      const resized = canvas.width !== 640 || canvas.height !== 200;
      if (resized) {
        canvas.width = 640;
        canvas.height = 200;
      }
      [canvas.style.left, canvas.style.top, canvas.style.width, canvas.style.height] = css.map(v => `${v}px`);
      return resized ? 'cleared' : 'kept';
    },
    // Otherwise the canvas covers the page, one of its pixels on each device pixel: for a
    // picture the program has scaled to its size, and for one whose place lies at fractions
    // of CSS pixels, as it may where the ratio is not whole, such as 1.5 (a canvas of the
    // picture's size would stand there, and the browser would blend its edges). The
    // picture's place changes only with the canvas's size, and a new size clears the
    // canvas, so around the picture it stays clear, the page's black.
    cover() {
      const deviceWidth = this.deviceWidth(), deviceHeight = this.deviceHeight();
      const resized = canvas.width !== deviceWidth || canvas.height !== deviceHeight;
      if (resized) {
        canvas.width = deviceWidth;
        canvas.height = deviceHeight;
      }
      canvas.style.left = canvas.style.top = '0';
      canvas.style.width = `${deviceWidth / devicePixelRatio}px`;
      canvas.style.height = `${deviceHeight / devicePixelRatio}px`;
      return resized;
    },
    framed() {
      if (firstFrame) {
        firstFrame = false;
        performance.mark('orbitalis-first-frame');
      }
    },

    // The 640x200 pixels scaled by whole factors into the picture's place, without
    // smoothing: on the raster's own canvas only its rows from `first` to before `last`,
    // the ones the program made again, unless the canvas was cleared.
    draw(rgba, x, y, width, height, first, last) {
      const image = pictureAt(rgba);
      const placed = this.place(x, y, width, height);
      if (placed === 'cleared') {
        context.putImageData(image, 0, 0);
      } else if (placed) {
        if (first < last) context.putImageData(image, 0, 0, 0, first, 640, last - first);
      } else {
        if (!raster) {
          raster = document.createElement('canvas');
          raster.width = 640;
          raster.height = 200;
          rasterContext = raster.getContext('2d');
        }
        rasterContext.putImageData(image, 0, 0);
        this.cover();
        context.imageSmoothingEnabled = false;
        context.drawImage(raster, x, y, width, height);
      }
      this.framed();
    },

    // A picture the program has already scaled to its size in device pixels, put there
    // as it is: its rows from `first` to before `last`, the ones it made again, unless the
    // canvas was cleared.
    drawScaled(rgba, x, y, width, height, first, last) {
      const cleared = this.cover();
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);  // a view, no copy
      const picture = new ImageData(pixels, width, height);
      if (cleared) context.putImageData(picture, x, y);
      else if (first < last) context.putImageData(picture, x, y, 0, first, width, last - first);
      this.framed();
    },

    // A 200 ms square wave at 800 Hz with short ramps; the audio is suspended once the
    // last tone has ended. Before the user's first key the browser keeps audio shut, and
    // a tone then would only sound late, so none is started.
    bell() {
      try {
        audio = audio || new AudioContext();
        if (audio.state !== 'running' && !navigator.userActivation.hasBeenActive) return;
        audio.resume();
        const start = audio.currentTime, end = start + 0.2;
        const oscillator = audio.createOscillator(), gain = audio.createGain();
        oscillator.type = 'square';
        oscillator.frequency.value = 800;
        gain.gain.setValueAtTime(0, start);
        gain.gain.linearRampToValueAtTime(0.2, start + 0.005);
        gain.gain.setValueAtTime(0.2, end - 0.005);
        gain.gain.linearRampToValueAtTime(0, end);
        oscillator.connect(gain).connect(audio.destination);
        oscillator.onended = () => {
          if (--tones === 0) audio.suspend();
        };
        ++tones;
        oscillator.start(start);
        oscillator.stop(end + 0.05);
      } catch (error) {
        // No audio in this browser: the bell is silent.
      }
    },

    // The rows for reading line by line; what the frame says, added to the live region;
    // while a line is edited, the field holds its row with the caret at the cursor and has
    // the focus (the screen reader then echoes typing, moving and deleting), and when the
    // line ends the focus goes back to where it was.
    // The field first: placing its caret lays the page out, which the rows, changed after
    // it, then leave to the next frame.
    text(shown, words, editing, editedRow, caret) {
      if (editing) {
        mirrored = editedRow.padEnd(caret);
        mirroredCaret = caret;
        if (document.activeElement !== field) {
          returnTo = document.activeElement === consoleElement ? consoleElement : null;
          field.focus();
        }
        mirror();
      } else if (mirrored) {
        mirrored = '';
        mirroredCaret = 0;
        mirror();
        if (returnTo && document.activeElement === field) returnTo.focus();
        returnTo = null;
      }
      if (rows.textContent !== shown) rows.textContent = shown;
      if (words) this.say(words);
    },
    say(words) {
      const entry = document.createElement('p');
      entry.textContent = words;
      said.append(entry);
      while (said.childElementCount > SAID_KEPT) said.firstElementChild.remove();
    },

    ended(message) {
      notice.textContent = (message ? `${message}\n` : '') +
          'ORBITALIS has ended. Press any key to start it again.';
      notice.hidden = false;
      this.say(notice.textContent);
    },
    restarted() {
      notice.hidden = true;
    },
  };
})();
