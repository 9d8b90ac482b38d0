// A stored date (YYYY-MM-DD) as a quote writes it: 西暦 (2027年1月2日) or 和暦 (令和9年1月2日), by
// the office's date style.

// The eras since the calendar's reform, latest first, each from its first day; the first year of
// an era is 元年.
const eras = [
  {name: '令和', from: '2019-05-01'},
  {name: '平成', from: '1989-01-08'},
  {name: '昭和', from: '1926-12-25'},
  {name: '大正', from: '1912-07-30'},
  {name: '明治', from: '1868-01-25'},
];

// The year of a date in the era it falls in: 令和9年, 令和元年; null before the first era.
function eraYear(date, year) {
  const era = eras.find((e) => date >= e.from);
  if (!era) return null;
  const number = year - Number(era.from.slice(0, 4)) + 1;
  return `${era.name}${number === 1 ? '元' : number}年`;
}

// `style` 'japanese' for 和暦, anything else 西暦; a text that is no date is shown as it is.
export function dateText(date, style = 'western') {
  const parts = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date ?? '');
  if (!parts) return date ?? '';
  const year = Number(parts[1]);
  const days = `${Number(parts[2])}月${Number(parts[3])}日`;
  const japanese = style === 'japanese' && eraYear(date, year);
  return japanese ? `${japanese}${days}` : `${year}年${days}`;
}
