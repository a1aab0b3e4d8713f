// The page around the show's module: the start screen, the keys, the canvas and the music.
// The module draws each frame; this script shows it, once per animation frame, and tells the
// module what the music has been heard to play.
//   ?from=MS   start the show (and the music) at MS
//   ?fps=N     test mode: the capture tool's fixed frame clock, no music; &step=K draws K frames
//              per animation frame (the last one is shown)
'use strict';
(() => {
  const kWidth = 512, kHeight = 384;
  const params = new URLSearchParams(location.search);
  const fromMs = Math.max(0, parseInt(params.get('from') || '0', 10) || 0);
  const fixedFps = Math.max(0, parseInt(params.get('fps') || '0', 10) || 0);
  const step = Math.max(1, parseInt(params.get('step') || '1', 10) || 1);

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const runButton = document.getElementById('run');
  const fullButton = document.getElementById('fullscreen');
  const message = document.getElementById('message');
  const notice = document.getElementById('notice');

  let module = null;
  let musicBytes = null;   // the fetched file, or null when there is none
  let audio = null;        // {context, source, startedAt} while the music plays
  let clickTime = 0;       // performance.now() at "Run", the clock without music
  let running = false, starting = false;
  let pending = 0, timer = 0;
  let image = null;        // ImageData over the module's picture bytes
  let scale = 1;

  // What the test and a curious viewer can read: frame times (ms of module work per frame),
  // the last frame's wall time and music time, and its hash.
  const status = { state: 'loading', frameTimes: [], lastFrame: null, music: 'none', runs: 0,
                   frameHash: () => (module && running ? module.UTF8ToString(module._harvela_frame_hash()) : '') };
  window.harvela = status;

  // The music position as heard, in microseconds since the music's first sample (negative
  // before it): the audio clock less the output latency; without music, the time since "Run".
  function heardMicros() {
    if (audio) {
      const c = audio.context;
      return (c.currentTime - (c.outputLatency || 0) - audio.startedAt) * 1e6;
    }
    return (performance.now() - clickTime) * 1000;
  }

  function setNotice(text) { notice.textContent = text; }

  function sizeCanvas() {
    canvas.style.width = kWidth * scale + 'px';
    canvas.style.height = kHeight * scale + 'px';
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }

  function show() {
    const ptr = module._harvela_pixels();
    // A grown heap is a new buffer: the view over the old one is empty then.
    if (!image || image.data.buffer !== module.HEAPU8.buffer || image.data.byteOffset !== ptr)
      image = new ImageData(new Uint8ClampedArray(module.HEAPU8.buffer, ptr, kWidth * kHeight * 4), kWidth, kHeight);
    context.putImageData(image, 0, 0);
  }

  function schedule() {
    if (document.hidden) timer = setTimeout(pass, 100);   // the clock and the end go on
    else pending = requestAnimationFrame(pass);
  }

  function pass() {
    pending = 0;
    timer = 0;
    if (!running) return;
    const begin = performance.now();
    let result = 0;
    for (let i = 0; i < step && result === 0; ++i) result = module._harvela_frame();
    if (result === 2) return finish();
    if (result === 0) {
      const end = performance.now();
      status.frameTimes.push((end - begin) / step);
      show();
      status.lastFrame = { wall: begin, ms: module._harvela_music_time() };
    }
    schedule();
  }

  function stopMusic() {
    if (!audio) return;
    try { audio.source.stop(); } catch (e) { /* never started */ }
    audio.context.close();
    audio = null;
  }

  function finish() {
    running = false;
    cancelAnimationFrame(pending);
    clearTimeout(timer);
    stopMusic();
    stage.classList.remove('running');
    status.state = 'start';
    setNotice('');
    runButton.focus();
  }

  // The music through Web Audio; false (and the line that says why) when it cannot play.
  async function startMusic() {
    const why = musicBytes ? 'cannot be decoded' : 'could not be loaded';
    if (musicBytes && window.AudioContext) {
      const c = new AudioContext();
      try {
        const resumed = c.resume();
        // decodeAudioData detaches what it decodes: keep the file for the next run.
        const buffer = await c.decodeAudioData(musicBytes.slice(0));
        await resumed;
        audio = { context: c, source: null, startedAt: 0, buffer };
        return true;
      } catch (e) {
        c.close();
      }
    }
    setNotice('Harvela.ogg ' + why + ': the show runs without music, on the clock.');
    status.music = 'none';
    return false;
  }

  async function run(full) {
    if (running || starting || !module) return;
    starting = true;
    if (full && !document.fullscreenElement) toggleFullscreen();
    message.textContent = 'Loading…';
    setNotice('');
    status.frameTimes = [];
    status.lastFrame = null;
    const withMusic = fixedFps === 0 && await startMusic();
    // Every scene loads before the music starts.
    module._harvela_start(fromMs, fixedFps);
    if (withMusic) {
      const source = audio.context.createBufferSource();
      source.buffer = audio.buffer;
      source.connect(audio.context.destination);
      audio.source = source;
      audio.startedAt = audio.context.currentTime + 0.05;
      source.start(audio.startedAt, fromMs / 1000);
      status.music = 'playing';
    }
    clickTime = performance.now();
    message.textContent = '';
    stage.classList.add('running');
    running = true;
    starting = false;
    status.state = 'running';
    status.runs += 1;
    schedule();
  }

  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') {
      if (running) module._harvela_quit();
    } else if (e.key >= '1' && e.key <= '4') {
      scale = Number(e.key);
      sizeCanvas();
    } else if (e.key === 'f' || e.key === 'F') {
      toggleFullscreen();
    } else {
      return;
    }
    e.preventDefault();
  });
  document.addEventListener('visibilitychange', () => {
    if (!running) return;
    module._harvela_set_hidden(document.hidden ? 1 : 0);
    // Nothing is drawn while hidden; back in view, the next animation frame draws again.
    cancelAnimationFrame(pending);
    clearTimeout(timer);
    schedule();
  });
  runButton.addEventListener('click', () => run(false));
  fullButton.addEventListener('click', () => run(true));
  sizeCanvas();

  // The module and the music load side by side; "Run" waits for the module only.
  const music = fixedFps > 0 ? Promise.resolve(null)
    : fetch('Harvela.ogg').then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null);
  music.then((bytes) => { musicBytes = bytes; });
  HarvelaModule({ heardMicros }).then(async (m) => {
    module = m;
    await music;
    runButton.disabled = fullButton.disabled = false;
    message.textContent = '';
    status.state = 'start';
    runButton.focus();
  }, (e) => {
    message.textContent = 'The show could not be loaded: ' + e;
    status.state = 'failed';
  });
})();
