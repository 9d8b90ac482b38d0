// Looks again at what the server stores while the page stays open, so that a save made elsewhere
// is seen before this page's next one: when the user comes back to the page (its tab shown again,
// its window focused), and slowly while it is shown.
export const slowPoll = 30000;

// look(polled): polled for the slow poll, else the user has just come back.
export function watchStored(look, every = slowPoll) {
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') look(false);
  });
  window.addEventListener('focus', () => look(false));
  setInterval(() => {
    if (document.visibilityState === 'visible') look(true);
  }, every);
}
