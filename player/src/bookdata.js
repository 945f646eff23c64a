// Reads the page-flip data beside the page: photo/pagedata.xml, written by the
// program together with photo/pagedata.js (the same text as a script, because
// a browser refuses to read files of a file:// page). Exports the folder name
// in two letter cases, so both are tried.
'use strict';

window.FolimoraBookData = (function () {
  const DATA_FOLDERS = ['photo', 'Photo'];

  function loadScript(src) {
    return new Promise((resolve) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = () => { script.remove(); resolve(true); };
      script.onerror = () => { script.remove(); resolve(false); };
      document.head.appendChild(script);
    });
  }

  // XMLHttpRequest, not fetch: hosts that allow file access allow it for XHR only.
  function readText(url) {
    return new Promise((resolve) => {
      try {
        const request = new XMLHttpRequest();
        request.open('GET', url, true);
        request.overrideMimeType('text/xml; charset=utf-8');
        request.onload = () => {
          const ok = request.status === 200 || (request.status === 0 && request.responseText);
          resolve(ok ? request.responseText : null);
        };
        request.onerror = () => resolve(null);
        request.send();
      } catch (e) {
        resolve(null);
      }
    });
  }

  async function loadXmlText() {
    for (const folder of DATA_FOLDERS) {
      window.folimoraPageData = undefined;
      if (await loadScript(folder + '/pagedata.js') && typeof window.folimoraPageData === 'string') {
        return window.folimoraPageData;
      }
    }
    for (const folder of DATA_FOLDERS) {
      const text = await readText(folder + '/pagedata.xml');
      if (text) return text;
    }
    return null;
  }

  function encodePath(path) {
    return path.split('/').map(encodeURIComponent).join('/');
  }

  // "Photo/tp1A2.tmp" is relative to the page; "/tmp/vtlflash/tp1A2.tmp.jpg"
  // (the album preview) and "C:/..." are files on this computer.
  function resolvePageFile(value, baseHref) {
    const path = value.trim().replace(/\\/g, '/');
    if (/^[a-zA-Z][a-zA-Z0-9+.-]*:\/\//.test(path)) return path;
    if (/^[a-zA-Z]:\//.test(path)) return 'file:///' + path.slice(0, 2) + encodePath(path.slice(2));
    if (path.startsWith('/')) return 'file://' + encodePath(path);
    return new URL(encodePath(path), baseHref).href;
  }

  function parseBoolean(text, fallback) {
    if (text === null || text === undefined) return fallback;
    const t = String(text).trim().toLowerCase();
    if (t === 'true' || t === '1' || t === 'yes') return true;
    if (t === 'false' || t === '0' || t === 'no') return false;
    return fallback;
  }

  function parseNumber(text, fallback) {
    const n = Number.parseFloat(text);
    return Number.isFinite(n) ? n : fallback;
  }

  // "0XFFFFFF" / "0x000000" / "#RRGGBB" to a CSS colour.
  function parseColour(text, fallback) {
    const m = /^\s*(?:0x|#)([0-9a-f]{1,6})\s*$/i.exec(text || '');
    return m ? '#' + m[1].padStart(6, '0').toLowerCase() : fallback;
  }

  // The settings a browser player can honour; the others are ignored.
  function readSettings(element) {
    const get = (name) => (element ? element.getAttribute(name) : null);
    const width = parseNumber(get('PageWidth'), 0);
    const height = parseNumber(get('PageHeight'), 0);
    return {
      pageWidth: width > 0 && height > 0 ? width : 0,
      pageHeight: width > 0 && height > 0 ? height : 0,
      startPage: Math.max(1, Math.round(parseNumber(get('StartPage'), 1))),
      hardcover: parseBoolean(get('Hardcover'), true),
      clickArea: Math.max(0, parseNumber(get('ClickArea'), 64)),
      flippingEnabled: parseBoolean(get('FlippingEnabled'), true),
      backgroundColour: parseColour(get('BackgroundColour'), '#ffffff'),
      thumbnailsEnabled: parseBoolean(get('ThumbnailsEnabled'), true),
      mouseHandler: parseBoolean(get('MouseHandler'), true),
      cornerFold: parseNumber(get('AutoFlipArea'), 56) > 0,
    };
  }

  // The data as { settings, pages: [url, ...] }, or null when the text is not page-flip data.
  function parse(text, baseHref) {
    let doc;
    try {
      doc = new DOMParser().parseFromString(text, 'application/xml');
    } catch (e) {
      return null;
    }
    const root = doc.documentElement;
    if (!root || root.nodeName !== 'PageflipDataSet' || doc.getElementsByTagName('parsererror').length) {
      return null;
    }
    const settings = readSettings(root.getElementsByTagName('Settings')[0]);
    const pages = [];
    for (const data of root.getElementsByTagName('PageData')) {
      const file = data.getAttribute('PageFile');
      if (file && file.trim()) pages.push(resolvePageFile(file, baseHref));
    }
    return { settings, pages };
  }

  async function load() {
    const text = await loadXmlText();
    return text === null ? null : parse(text, document.baseURI);
  }

  return { load, parse, resolvePageFile, parseColour };
})();
