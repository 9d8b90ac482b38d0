// The page: the shapes to choose from, the form of the chosen one, and the job.
import {fetchShapes} from './api.js';
import {createForm, shapeTitle} from './form.js';
import {buildPrintPages, download, jobCsv, jobEntry, loadJob, roofsOfFile, saveJob, showJob} from './job.js';

const $ = (id) => document.getElementById(id);

const shapeList = await fetchShapes();
const shapes = new Map(shapeList.map((s) => [s.name, s]));
let entries = loadJob().filter((e) => shapes.has(e.shape));
let editing = -1;  // the job's roof that the form edits, or -1 for a new one
let printed = Promise.resolve();

const form = createForm(
    {title: $('roof-title'), fields: $('fields'), rowMessage: $('row-message'), results: $('results'),
     report: $('report'), drawing: $('drawing')},
    // Not disabled, only marked: Enter in a field still submits while the last value is computed.
    (computed) => { $('add').setAttribute('aria-disabled', String(!computed)); });

function chooseShape(shape, values = []) {
  const radio = document.querySelector(`input[name="shape"][value="${shape.name}"]`);
  radio.checked = true;
  form.show(shape, values);
}

function buildShapePicker() {
  for (const shape of shapeList) {
    const label = document.createElement('label');
    const radio = document.createElement('input');
    radio.type = 'radio';
    radio.name = 'shape';
    radio.value = shape.name;
    radio.addEventListener('change', () => {
      stopEditing();
      form.show(shape);
    });
    label.append(radio, ` ${shapeTitle(shape)}`);
    $('shapes').append(label);
  }
}

function jobChanged() {
  saveJob(entries);
  showJob($('job-table'), $('job-total'), entries, shapes, {edit, remove});
  printed = buildPrintPages($('print-pages'), entries, shapes).catch((error) => {
    $('job-message').textContent = `印刷用のページを作れません: ${error.message}`;
  });
}

function stopEditing() {
  editing = -1;
  $('add').textContent = 'ジョブに追加';
  $('cancel-edit').hidden = true;
}

function edit(index) {
  editing = index;
  chooseShape(shapes.get(entries[index].shape), entries[index].values);
  $('add').textContent = `${index + 1} 番を変更`;
  $('cancel-edit').hidden = false;
  form.focusFirst();
}

function remove(index) {
  entries.splice(index, 1);
  if (editing === index) stopEditing();
  if (editing > index) editing--;
  jobChanged();
  $('job-message').textContent = `${index + 1} 番を削除しました。`;
}

$('inputs').addEventListener('submit', async (event) => {
  event.preventDefault();
  await form.settle();
  const row = form.computed();
  if (!row) {
    $('job-message').textContent = '計算できない値があるため、ジョブに追加できません。';
    return;
  }
  const entry = jobEntry(form.shape(), form.values(), row);
  if (editing >= 0) {
    entries[editing] = entry;
    $('job-message').textContent = `${editing + 1} 番を変更しました。`;
    stopEditing();
  } else {
    entries.push(entry);
    $('job-message').textContent = `${entries.length} 番として追加しました。`;
  }
  jobChanged();
});

$('cancel-edit').addEventListener('click', stopEditing);

$('clear-job').addEventListener('click', () => {
  if (!entries.length || !confirm('ジョブの屋根をすべて削除しますか？')) return;
  entries = [];
  stopEditing();
  jobChanged();
});

$('download').addEventListener('click', async () => {
  try {
    download(await jobCsv(entries, shapeList), 'roofs.csv', 'text/csv');
  } catch (error) {
    $('job-message').textContent = `CSV を作れません: ${error.message}`;
  }
});

$('load').addEventListener('change', async (event) => {
  const [file] = event.target.files;
  if (!file) return;
  const shape = form.shape();
  try {
    const {roofs, refused} = await roofsOfFile(await file.text(), shape);
    entries.push(...roofs);
    jobChanged();
    $('job-message').textContent =
        [`${file.name}: ${shapeTitle(shape)} を ${roofs.length} 件追加しました。`, ...refused].join('\n');
  } catch (error) {
    $('job-message').textContent = `${file.name} を読み込めません: ${error.message}`;
  }
  event.target.value = '';
});

$('print').addEventListener('click', async () => {
  await printed;
  window.print();
});

buildShapePicker();
chooseShape(shapeList[0]);
jobChanged();
