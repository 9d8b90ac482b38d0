// The report's records as the printer prints them: line ends, page ejects and the carriage
// returns of the printer's bytes turned into lines of text.

export function reportLines(bytes) {
  const lines = [];
  for (const line of bytes.split('\r\n')) {
    if (line.includes('\f')) continue;  // the page eject
    lines.push(line.replace(/[\b\r]/g, ''));
  }
  while (lines.length && lines[0].trim() === '') lines.shift();
  while (lines.length && lines[lines.length - 1].trim() === '') lines.pop();
  return lines;
}

export function showReport(pre, bytes) {
  pre.textContent = reportLines(bytes).join('\n');
}
