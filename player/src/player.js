// The page-flip player. One engine, three faces chosen by <body data-face>:
//   book    the album: thumbnails, page number, click/drag/keys/wheel
//   flip    the template set: the same as book
//   screen  the screensaver: black, full window, flips by itself and starts over;
//           with ?saver=1 a key or a mouse move ends it
'use strict';

(function () {
  const QUIT_TITLE = 'folimora:quit';
  const TEXT = {
    noData: '无法读取相册数据',
    noDataHint: '找不到 photo/pagedata.xml，或文件已损坏。',
    noPages: '相册中没有页面',
    noEngine: '无法加载翻页组件',
    noEngineHint: '播放器文件不完整，请重新安装程序。',
    cover: '封面',
    backCover: '封底',
    previous: '上一页',
    next: '下一页',
  };

  const params = new URLSearchParams(location.search);
  const face = document.body.dataset.face || 'book';
  const isScreen = face === 'screen';

  const state = { pageFlip: null, spreads: [], pageCount: 0, thumbs: [], ready: false };
  window.folimoraPlayer = state;

  function el(tag, className, parent) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (parent) parent.appendChild(node);
    return node;
  }

  function showMessage(text, hint) {
    document.body.dataset.state = 'error';
    const box = el('div', 'message', document.body);
    el('div', 'message-text', box).textContent = text;
    if (hint) el('div', 'message-hint', box).textContent = hint;
  }

  // The front cover alone on the right, then facing pages, the back cover alone on
  // the left: the same pairing as the engine's cover mode.
  function makeSpreads(count) {
    const spreads = [[0]];
    for (let i = 1; i < count; i += 2) spreads.push(i < count - 1 ? [i, i + 1] : [i]);
    return spreads;
  }

  function spreadOf(page) {
    return Math.max(0, state.spreads.findIndex((s) => s.includes(page)));
  }

  function spreadLabel(spread) {
    const pages = state.spreads[spread];
    if (spread === 0) return TEXT.cover;
    if (pages.length === 1 && pages[0] === state.pageCount - 1) return TEXT.backCover;
    // Numbered as the editor's page strip: the front cover is page 1, the
    // flyleaf (picture 1) has no number, the back cover is the last page. A
    // book of n spreads (2n pictures) has 2n - 1 pages, as the product list,
    // the name dialog and the editor count them.
    const total = Math.max(0, state.pageCount - 1);
    const numbered = pages.filter((p) => p !== 1);
    const parts = pages.includes(1) ? ['扉页'] : [];
    if (numbered.length) parts.push('第 ' + numbered.join('–') + ' 页');
    return parts.join(' | ') + ' / 共 ' + total + ' 页';
  }

  // Page pictures: a missing or damaged one leaves an empty page.
  function makePage(url, index, count, hard) {
    const page = el('div', 'page');
    page.dataset.density = hard ? 'hard' : 'soft';
    page.dataset.index = String(index);
    const img = el('img', 'page-picture', page);
    img.alt = '';
    img.draggable = false;
    img.decoding = 'async';
    img.addEventListener('load', () => { page.dataset.picture = 'loaded'; });
    img.addEventListener('error', () => { page.dataset.picture = 'missing'; });
    img.src = url;
    // The fold in the middle of a spread: left pages have odd indices in cover mode.
    if (index > 0 && index < count - 1) {
      el('div', index % 2 === 1 ? 'spine spine-left' : 'spine spine-right', page);
    }
    return page;
  }

  // The page proportions: the data's PageWidth/PageHeight, else the first picture's.
  function pageSize(data) {
    if (data.settings.pageWidth > 0) {
      return Promise.resolve({ width: data.settings.pageWidth, height: data.settings.pageHeight });
    }
    return new Promise((resolve) => {
      const probe = new Image();
      const fallback = setTimeout(() => resolve({ width: 500, height: 500 }), 3000);
      probe.onload = () => {
        clearTimeout(fallback);
        resolve(probe.naturalWidth > 0 ? { width: probe.naturalWidth, height: probe.naturalHeight }
                                        : { width: 500, height: 500 });
      };
      probe.onerror = () => { clearTimeout(fallback); resolve({ width: 500, height: 500 }); };
      probe.src = data.pages[0];
    });
  }

  function currentSpread() {
    return spreadOf(state.pageFlip.getCurrentPageIndex());
  }

  function isIdle() {
    return state.pageFlip.getState() === 'read';
  }

  // Turns start at the book's top corners, where the engine always allows one
  // (clicks on the page face are ours, see handleClickArea). The engine's own
  // flipNext/flipPrev aim at the corners of its element, which miss a book
  // centred in a larger element.
  function turnForward() {
    const r = state.pageFlip.getBoundsRect();
    state.pageFlip.getFlipController().flip({ x: r.left + r.width - 10, y: r.top + 1 });
  }

  function turnBack() {
    const r = state.pageFlip.getBoundsRect();
    state.pageFlip.getFlipController().flip({ x: r.left + 10, y: r.top + 1 });
  }

  function goNext() {
    if (currentSpread() < state.spreads.length - 1) turnForward();
  }

  function goPrevious() {
    if (currentSpread() > 0) turnBack();
  }

  // A far spread: one turn, showing the target under the turning page.
  function goToSpread(spread) {
    if (!isIdle()) state.pageFlip.getRender().finishAnimation();
    const target = Math.max(0, Math.min(state.spreads.length - 1, spread));
    const current = currentSpread();
    if (target === current) return;
    const pages = state.pageFlip.getPageCollection();
    if (target > current) {
      pages.setCurrentSpreadIndex(target - 1);
      turnForward();
    } else {
      pages.setCurrentSpreadIndex(target + 1);
      turnBack();
    }
  }

  // ---- The bottom bar: previous, page number, next (and the music button of an e-album).
  function buildBar(parent) {
    const bar = el('div', 'bar', parent);
    const previous = el('button', 'nav nav-previous', bar);
    previous.type = 'button';
    previous.title = TEXT.previous;
    previous.setAttribute('aria-label', TEXT.previous);
    previous.addEventListener('click', goPrevious);
    const label = el('div', 'page-number', bar);
    const next = el('button', 'nav nav-next', bar);
    next.type = 'button';
    next.title = TEXT.next;
    next.setAttribute('aria-label', TEXT.next);
    next.addEventListener('click', goNext);
    const tools = el('div', 'bar-tools', bar);
    state.bar = { previous, next, label, tools };
  }

  // ---- Thumbnails: one per spread, the current one marked and kept in view.
  function buildThumbs(parent, data, size) {
    const strip = el('div', 'thumbs', parent);
    const row = el('div', 'thumbs-row', strip);
    state.spreads.forEach((pages, spread) => {
      const thumb = el('button', 'thumb', row);
      thumb.type = 'button';
      thumb.title = spreadLabel(spread);
      thumb.dataset.spread = String(spread);
      for (const page of pages) {
        const cell = el('span', 'thumb-page', thumb);
        cell.style.aspectRatio = size.width + ' / ' + size.height;
        const img = el('img', '', cell);
        img.alt = '';
        img.draggable = false;
        img.loading = 'lazy';
        img.addEventListener('error', () => img.remove());
        img.src = data.pages[page];
      }
      thumb.addEventListener('click', () => goToSpread(spread));
      state.thumbs.push(thumb);
    });
    // The wheel scrolls the strip sideways here instead of turning pages.
    strip.addEventListener('wheel', (event) => {
      strip.scrollLeft += Math.abs(event.deltaX) > Math.abs(event.deltaY) ? event.deltaX : event.deltaY;
      event.preventDefault();
      event.stopPropagation();
    }, { passive: false });
  }

  function showPosition() {
    const page = state.pageFlip.getCurrentPageIndex();
    const spread = spreadOf(page);
    document.body.dataset.page = String(page);
    document.body.dataset.spread = String(spread);
    if (state.bar) {
      state.bar.label.textContent = spreadLabel(spread);
      state.bar.previous.disabled = spread === 0;
      state.bar.next.disabled = spread === state.spreads.length - 1;
    }
    state.thumbs.forEach((thumb, i) => {
      const current = i === spread;
      thumb.classList.toggle('current', current);
      if (current) thumb.scrollIntoView({ block: 'nearest', inline: 'center', behavior: 'smooth' });
    });
  }

  // ---- Keys and wheel.
  function handleKeys() {
    document.addEventListener('keydown', (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const actions = {
        ArrowRight: goNext, PageDown: goNext,
        ArrowLeft: goPrevious, PageUp: goPrevious,
        Home: () => goToSpread(0),
        End: () => goToSpread(state.spreads.length - 1),
      };
      const action = actions[event.key];
      if (!action) return;
      event.preventDefault();
      action();
    });
  }

  function handleWheel(stage) {
    let sum = 0;
    let lockedUntil = 0;
    stage.addEventListener('wheel', (event) => {
      if (event.ctrlKey) return; // zooming
      event.preventDefault();
      const delta = Math.abs(event.deltaX) > Math.abs(event.deltaY) ? event.deltaX : event.deltaY;
      const now = performance.now();
      if (now < lockedUntil) return;
      // A touchpad sends many small steps; one page per gesture.
      sum += event.deltaMode === 0 ? delta : delta * 40;
      if (Math.abs(sum) < 40) return;
      if (sum > 0) goNext(); else goPrevious();
      sum = 0;
      lockedUntil = now + 450;
    }, { passive: false });
  }

  // A click turns the page only near its outer edge ("ClickArea", in page pixels);
  // dragging works anywhere. 0 makes the whole page clickable.
  function handleClickArea(book, settings, size) {
    let down = null;
    const band = () => {
      const rect = state.pageFlip.getBoundsRect();
      const scaled = settings.clickArea > 0 ? settings.clickArea * rect.pageWidth / size.width : rect.pageWidth;
      return { rect, width: Math.min(rect.pageWidth, Math.max(32, scaled)) };
    };
    const sideAt = (event) => {
      const box = book.getBoundingClientRect();
      const x = event.clientX - box.left;
      const y = event.clientY - box.top;
      const { rect, width } = band();
      if (y < rect.top || y > rect.top + rect.height) return null;
      const spread = state.spreads[currentSpread()];
      const hasLeft = !(spread[0] === 0 && spread.length === 1);
      const hasRight = !(spread.length === 1 && spread[0] === state.pageCount - 1 && spread[0] !== 0);
      const right = rect.left + rect.width;
      if (hasRight && x <= right && x >= right - width) return 'next';
      if (hasLeft && x >= rect.left && x <= rect.left + width) return 'previous';
      return null;
    };
    book.addEventListener('mousedown', (event) => { down = { x: event.clientX, y: event.clientY }; });
    book.addEventListener('mousemove', (event) => {
      book.style.cursor = sideAt(event) ? 'pointer' : '';
    });
    book.addEventListener('click', (event) => {
      const moved = down && Math.hypot(event.clientX - down.x, event.clientY - down.y) > 5;
      down = null;
      if (moved || !isIdle()) return;
      const side = sideAt(event);
      if (side === 'next') goNext();
      else if (side === 'previous') goPrevious();
    });
  }

  // ---- The screensaver face.
  function playByItself(book) {
    const interval = Math.max(300, Number.parseInt(params.get('interval') || '5000', 10) || 5000);
    if (state.spreads.length < 2) return;
    const tick = () => {
      if (!isIdle()) { setTimeout(tick, 200); return; }
      if (currentSpread() < state.spreads.length - 1) {
        goNext();
        setTimeout(tick, interval);
        return;
      }
      book.classList.add('fading');
      setTimeout(() => {
        state.pageFlip.turnToPage(0);
        book.classList.remove('fading');
        setTimeout(tick, interval);
      }, 700);
    };
    setTimeout(tick, interval);
  }

  function endOnInput() {
    let origin = null;
    const quit = () => {
      if (document.title === QUIT_TITLE) return;
      document.title = QUIT_TITLE;
      window.close();
    };
    for (const type of ['keydown', 'mousedown', 'wheel', 'touchstart']) {
      window.addEventListener(type, quit, true);
    }
    // The first move only tells where the pointer rests; a real move ends the show.
    window.addEventListener('mousemove', (event) => {
      if (!origin) { origin = { x: event.screenX, y: event.screenY }; return; }
      if (Math.hypot(event.screenX - origin.x, event.screenY - origin.y) > 8) quit();
    }, true);
  }

  // ---- Putting it together.
  async function start() {
    const saver = isScreen && params.get('saver') === '1';
    if (saver) endOnInput();
    if (isScreen) document.body.classList.add('face-screen');

    if (!window.St || !window.St.PageFlip) { showMessage(TEXT.noEngine, TEXT.noEngineHint); return; }
    const data = await window.FolimoraBookData.load();
    if (!data) { showMessage(TEXT.noData, TEXT.noDataHint); return; }
    if (data.pages.length === 0) { showMessage(TEXT.noPages); return; }

    const settings = data.settings;
    if (!isScreen) document.body.style.background = settings.backgroundColour;
    const size = await pageSize(data);

    state.pageCount = data.pages.length;
    state.spreads = makeSpreads(state.pageCount);

    const stage = el('div', 'stage', document.body);
    const book = el('div', 'book', stage);
    const showThumbs = !isScreen && settings.thumbnailsEnabled;
    if (!isScreen) buildBar(document.body);
    if (showThumbs) buildThumbs(document.body, data, size);

    const last = state.pageCount - 1;
    const pages = data.pages.map((url, i) =>
      makePage(url, i, state.pageCount, settings.hardcover && (i === 0 || i === last)));

    const interactive = !isScreen && settings.flippingEnabled;
    const pageFlip = new window.St.PageFlip(book, {
      width: size.width,
      height: size.height,
      size: 'stretch',
      minWidth: 50,
      maxWidth: 10000,
      minHeight: 50,
      maxHeight: 10000,
      autoSize: false,
      usePortrait: false,
      showCover: true,
      drawShadow: true,
      maxShadowOpacity: 0.5,
      flippingTime: 800,
      startPage: Math.min(settings.startPage - 1, last),
      useMouseEvents: interactive,
      showPageCorners: interactive && settings.cornerFold,
      disableFlipByClick: true,
      mobileScrollSupport: false,
    });
    state.pageFlip = pageFlip;
    pageFlip.loadFromHTML(pages);
    if (!settings.hardcover) {
      // Cover mode makes the end pages hard; soft covers were asked for.
      pageFlip.getPage(0).setDensity('soft');
      if (last > 0) pageFlip.getPage(last).setDensity('soft');
    }

    pageFlip.on('flip', showPosition);
    pageFlip.on('init', showPosition);
    showPosition();
    handleKeys();
    if (interactive) {
      handleClickArea(book, settings, size);
      if (settings.mouseHandler) handleWheel(stage);
    }
    if (isScreen) playByItself(book);
    if (face === 'book' && window.FolimoraMusic && state.bar) {
      window.FolimoraMusic.start(state.bar.tools).catch((error) => console.error(error));
    }

    // The stage may change size without the window doing so (device scale, strip).
    if (window.ResizeObserver) new ResizeObserver(() => pageFlip.update()).observe(stage);

    state.ready = true;
    document.body.dataset.state = 'ready';
  }

  start().catch((error) => {
    console.error(error);
    if (!state.ready) showMessage(TEXT.noData, TEXT.noDataHint);
  });
})();
