'use strict';
// What the page shows, read inside it: the title box's first picture, and everything the page has
// told screen readers (its region holds one message at a time, so each is logged as it comes).

// Runs in the page before its own scripts: every message told, in order, in window.corvaneHeard;
// every telling of the game, its lines with its game clock ms and the page's time it came at, in
// window.corvaneTellings.
function recordSpoken() {
  window.corvaneHeard = [];
  window.corvaneTellings = [];
  window.addEventListener('corvane-told', (e) => {
    window.corvaneTellings.push({ lines: e.detail.lines.join(' | '), ms: e.detail.ms, at: performance.now() });
  });
  new MutationObserver((changes) => {
    for (const change of changes) {
      if (change.target.id !== 'spoken') continue;
      for (const node of change.addedNodes) window.corvaneHeard.push(node.textContent);
    }
  }).observe(document, { childList: true, subtree: true });
}

// In the page: whether the canvas shows the title box's grey at (300, 160), as once the game runs.
function titleBoxShown() {
  const canvas = document.getElementById('screen');
  const k = canvas.width / 640;  // the multiple the page draws it at
  const [r, g, b] = canvas.getContext('2d').getImageData(300 * k, 160 * k, 1, 1).data;
  return r === 0xaa && g === 0xaa && b === 0xaa;
}

// In the page: whether `words` has been told.
function heard(words) {
  return window.corvaneHeard.includes(words);
}

// In the page: whether leaving it now would ask first (its beforeunload handler cancels).
function leavingAsks() {
  const event = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(event);
  return event.defaultPrevented;
}

module.exports = { recordSpoken, titleBoxShown, heard, leavingAsks };
