// The music of an e-album: mp3/1.mp3, mp3/2.mp3, ... beside the page, played in
// order and looping, as mp3/mp3player.xml lists them (when it can be read; a
// file:// page usually cannot), else 1.mp3, 2.mp3, ... until one is missing.
// A missing song is skipped; no song at all leaves the book silent.
// Browsers may refuse to start sound before the first click or key: then the
// music starts with that first gesture.
'use strict';

window.FolimoraMusic = (function () {
  const TEXT = { play: '播放音乐', pause: '暂停音乐' };

  function readPlaylist() {
    return new Promise((resolve) => {
      try {
        const request = new XMLHttpRequest();
        request.open('GET', 'mp3/mp3player.xml', true);
        request.onload = () => resolve(request.responseText || null);
        request.onerror = () => resolve(null);
        request.send();
      } catch (e) {
        resolve(null);
      }
    });
  }

  function parsePlaylist(text) {
    if (!text) return [];
    const doc = new DOMParser().parseFromString(text, 'application/xml');
    if (doc.getElementsByTagName('parsererror').length) return [];
    return Array.from(doc.getElementsByTagName('song'))
      .map((song) => (song.getAttribute('path') || '').trim().replace(/\\/g, '/'))
      .filter((path) => path && !path.startsWith('/') && !/^[a-z][a-z0-9+.-]*:/i.test(path));
  }

  async function start(parent) {
    const listed = parsePlaylist(await readPlaylist());
    const songAt = (i) => (listed.length ? listed[i % listed.length] : 'mp3/' + (i + 1) + '.mp3');

    const audio = document.createElement('audio');
    audio.preload = 'auto';
    audio.className = 'music';
    document.body.appendChild(audio);

    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'music-button';
    button.hidden = true;
    parent.appendChild(button);

    let index = 0;
    let failuresInRow = 0;
    let wanted = true; // the listener has not paused it
    let heard = false; // some song has played, so the list is not empty

    const showButton = () => {
      const playing = !audio.paused;
      button.classList.toggle('playing', playing);
      button.title = playing ? TEXT.pause : TEXT.play;
      button.setAttribute('aria-label', button.title);
    };

    const play = () => {
      audio.play().then(() => {
        document.body.dataset.music = 'playing';
      }).catch(() => {
        // Refused until the first gesture (or the song failed; 'error' handles that).
        document.body.dataset.music = 'waiting';
      });
    };

    const load = (i) => {
      index = i;
      audio.src = songAt(i);
      if (wanted) play();
    };

    audio.addEventListener('loadedmetadata', () => {
      heard = true;
      failuresInRow = 0;
      button.hidden = false;
      document.body.dataset.song = audio.getAttribute('src');
    });
    audio.addEventListener('ended', () => load(index + 1));
    audio.addEventListener('error', () => {
      failuresInRow += 1;
      if (listed.length) {
        if (failuresInRow >= listed.length) { stop(); return; }
        load(index + 1);
        return;
      }
      // Numbered songs: the first missing number ends the list.
      if (index === 0 || !heard || failuresInRow > 1) { stop(); return; }
      load(0);
    });
    audio.addEventListener('play', showButton);
    audio.addEventListener('pause', showButton);

    function stop() {
      audio.removeAttribute('src');
      button.hidden = true;
      document.body.dataset.music = 'none';
    }

    button.addEventListener('click', () => {
      if (audio.paused) { wanted = true; play(); } else { wanted = false; audio.pause(); }
    });

    const onFirstGesture = (event) => {
      if (event.target === button) return; // the button does its own work
      window.removeEventListener('pointerdown', onFirstGesture, true);
      window.removeEventListener('keydown', onFirstGesture, true);
      if (wanted && audio.paused && audio.getAttribute('src')) play();
    };
    window.addEventListener('pointerdown', onFirstGesture, true);
    window.addEventListener('keydown', onFirstGesture, true);

    showButton();
    load(0);
  }

  return { start };
})();
