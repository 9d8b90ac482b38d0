// The office's settings (発行者) in their dialog: the texts and the date style printed on every
// quote, saved together, and the seal's image, uploaded and removed at once.
import {deleteSeal, fetchOffice, saveOffice, saveSeal, sealPath} from './api.js';
import {notPng, sealTooLarge} from './messages.js';

export const officeTexts = ['company', 'address', 'tel', 'fax', 'person', 'registration'];
const sealLimit = 524288;  // the server's bound on the seal's bytes
const noSettings = {company: '', address: '', tel: '', fax: '', person: '', registration: '', date_style: 'western',
                    seal: false};

// A registration number as typed, in the form the server takes: full-width digits and letters made
// ASCII, a lower-case t upper-case, the blanks around it dropped. Anything else stays for the
// server to refuse.
export function registrationTyped(typed) {
  const ascii = typed.trim().replace(/[０-９Ｔｔ]/g, (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0));
  return ascii.replace(/^t/, 'T');
}

// The seal as the print shows it: its address, or null when the office has none.
const sealOf = (settings, version) => (settings.seal ? sealPath(version) : null);

// elements: dialog (holding the form #office-form, its fields #office-NAME with their messages
// #office-NAME-message, the date style's radios, #office-seal, #office-seal-preview,
// #office-seal-delete, #office-seal-message, #office-message, #office-close), opener (the header's
// button); changed(office) once the settings have changed. Resolves once the settings are read.
export async function createOffice(elements, changed) {
  const {dialog} = elements;
  const $ = (id) => dialog.querySelector(`#${id}`);
  const form = $('office-form');
  // Without them the quote prints no issuer, until the dialog saves some.
  let settings = await fetchOffice().catch(() => ({...noSettings}));
  let version = Date.now();  // of the seal shown: a new one is asked for after each upload

  const office = {
    get settings() { return settings; },
    get seal() { return sealOf(settings, version); },
  };

  function clearMessages() {
    for (const name of [...officeTexts, 'seal']) {
      $(`office-${name}-message`).textContent = '';
      $(`office-${name}`).removeAttribute('aria-invalid');
    }
    $('office-message').textContent = '';
  }

  function showSettings() {
    for (const name of officeTexts) $(`office-${name}`).value = settings[name];
    form.elements.namedItem('date_style').value = settings.date_style;
    showSeal();
  }

  function showSeal() {
    const preview = $('office-seal-preview');
    preview.hidden = !settings.seal;
    if (settings.seal) preview.src = office.seal;
    else preview.removeAttribute('src');
    $('office-seal-delete').hidden = !settings.seal;
  }

  function took(answer) {
    settings = answer;
    changed(office);
  }

  // A refusal shown at the field it names, else under the form.
  function refused(error, where = 'office-message') {
    const field = officeTexts.includes(error.field) ? `office-${error.field}` : null;
    if (field) {
      $(field).setAttribute('aria-invalid', 'true');
      $(`${field}-message`).textContent = error.message;
      $(field).focus();
    } else {
      $(where).textContent = error.message;
    }
  }

  elements.opener.addEventListener('click', () => {
    clearMessages();
    showSettings();
    dialog.showModal();
  });
  $('office-close').addEventListener('click', () => dialog.close());

  $('office-registration').addEventListener('change', (event) => {
    event.target.value = registrationTyped(event.target.value);
  });

  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    clearMessages();
    const asked = Object.fromEntries(officeTexts.map((name) => [name, $(`office-${name}`).value]));
    asked.registration = registrationTyped(asked.registration);
    asked.date_style = form.elements.namedItem('date_style').value;
    try {
      took(await saveOffice(asked));
      showSettings();
      $('office-message').textContent = '発行者の設定を保存しました。';
    } catch (error) {
      refused(error);
    }
  });

  $('office-seal').addEventListener('change', async (event) => {
    const [file] = event.target.files;
    event.target.value = '';
    if (!file) return;
    clearMessages();
    // Told here, before a byte is sent; the server checks that the bytes are a PNG.
    if (file.size > sealLimit) {
      $('office-seal-message').textContent = sealTooLarge(sealLimit);
      return;
    }
    if (file.type && file.type !== 'image/png') {
      $('office-seal-message').textContent = notPng;
      return;
    }
    try {
      const answer = await saveSeal(file);
      version = Date.now();
      took(answer);
      showSeal();
      $('office-seal-message').textContent = '社印を登録しました。';
    } catch (error) {
      $('office-seal-message').textContent = error.message;
    }
  });

  $('office-seal-delete').addEventListener('click', async () => {
    clearMessages();
    try {
      took(await deleteSeal());
      showSeal();
      $('office-seal-message').textContent = '社印を削除しました。';
    } catch (error) {
      $('office-seal-message').textContent = error.message;
    }
  });

  return office;
}

