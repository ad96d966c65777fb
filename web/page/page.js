// The page: its inputs and the link that holds them, the worker that
// computes, the table, the CSV, the plots. Everything numeric comes from the
// worker as the command writes it: column names, cell texts, CSV lines,
// messages; the page only lays them out.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  let worker = null;
  let nextId = 1;
  let job = null;         // the sweep shown: {id, mode, columns, statusColumn, count, csvHeader, rows, ...}
  let pending = null;     // a swarm link opened before its file was chosen
  const waiting = new Map();  // replies to questions put to the worker, by id

  // How the page names the quantities of the table's columns; a column not
  // listed here is shown by its name.
  const QUANTITIES = {
    EN_Td: {label: 'E/N', unit: 'Td'},
    Tgas_K: {label: 'T_{gas}', unit: 'K'},
    P_Pa: {label: 'p', unit: 'Pa'},
    iterations: {label: 'iterations', unit: ''},
    mean_energy_eV: {label: 'mean energy', unit: 'eV'},
    mobility_N: {label: 'μN', unit: '1/(V m s)'},
    diffusion_N: {label: 'DN', unit: '1/(m s)'},
    townsend_alpha_N: {label: 'α/N', unit: 'm^2'},
    attachment_eta_N: {label: 'η/N', unit: 'm^2'},
    drift_velocity_m_s: {label: 'drift velocity w', unit: 'm/s'},
    characteristic_energy_eV: {label: 'D/μ', unit: 'eV'},
    effective_ionisation_N: {label: '(α − η)/N', unit: 'm^2'},
    three_body_attachment_N: {label: 'three-body η/N', unit: 'm^2'},
    power_field: {label: 'power from the field', unit: 'eV m^3/s'},
    power_elastic: {label: 'power lost in elastic collisions', unit: 'eV m^3/s'},
    power_inelastic: {label: 'power lost in inelastic collisions', unit: 'eV m^3/s'},
    power_attachment: {label: 'power lost to attachment', unit: 'eV m^3/s'},
    power_growth: {label: 'power into growth', unit: 'eV m^3/s'},
    power_balance_residual: {label: 'power balance residual', unit: ''},
  };
  const quantity = (column) => QUANTITIES[column]
    || (column.startsWith('x_') ? {label: `x(${Plot.formula(column.slice(2))})`, unit: ''}
                                : {label: column.replace(/_/g, ' '), unit: ''});
  const withUnit = (column) => {
    const q = quantity(column);
    return q.unit ? `${q.label} (${q.unit})` : q.label;
  };
  const channelMarkup = (name) => name.replace(/^alpha_(.*)$/, 'α_{$1}');

  // ---- The link: the command's VALUES and MIX texts, as they were typed.

  function stateFromLink() {
    const q = new URLSearchParams(location.search);
    return {
      mode: q.get('mode') === 'swarm' ? 'swarm' : 'branching',
      en: q.get('en'),
      tgas: q.get('tgas') ?? '300',
      pressure: q.get('pressure') ?? '101325',
      mixtures: q.getAll('mixture'),
      physics: physicsFromLink(q),
    };
  }

  // The physics flags of a swarm link, by the command's names and texts
  // (superelastic=0, of older links, is superelastic=none).
  function physicsFromLink(q) {
    const physics = {};
    for (const input of physicsInputs()) {
      const text = q.get(input.dataset.flag);
      if (text !== null && text !== '') physics[input.dataset.flag] = text;
    }
    if (physics.superelastic === '0') physics.superelastic = 'none';
    return physics;
  }

  function linkOf(state) {
    // Keeps ':', ',' and '=' readable in the link.
    const part = (key, value) => `${key}=${encodeURIComponent(value).replace(/%3A/gi, ':').replace(/%2C/gi, ',')
                                                                      .replace(/%3D/gi, '=')}`;
    const parts = [];
    if (state.mode === 'swarm') parts.push('mode=swarm');
    parts.push(part('en', state.en), part('tgas', state.tgas));
    if (state.mode !== 'swarm') parts.push(part('pressure', state.pressure));
    for (const m of state.mixtures) parts.push(part('mixture', m));
    if (state.mode === 'swarm') for (const [flag, text] of Object.entries(state.physics)) parts.push(part(flag, text));
    return `${location.pathname}?${parts.join('&')}`;
  }

  // ---- The form.

  const mode = () => document.querySelector('input[name=mode]:checked').value;
  const fractionInputs = () => Array.from(document.querySelectorAll('#fractions input'));

  function showMode(m) {
    document.body.className = m;
    document.querySelector(`input[name=mode][value=${m}]`).checked = true;
  }

  // The MIX of the five fraction inputs: SPECIES=TEXT for each that is not 0.
  function mixtureOfForm() {
    return fractionInputs().map((input) => [input.dataset.species, input.value.trim()])
      .filter(([, text]) => text !== '' && Number(text) !== 0)
      .map(([species, text]) => `${species}=${text}`).join(',');
  }

  function showFractionSum() {
    const sum = fractionInputs().reduce((s, input) => s + (Number(input.value) || 0), 0);
    $('fraction-sum').textContent = `Sum of the fractions: ${Number(sum.toPrecision(12))}` +
      (Math.abs(sum - 1) > 1e-8 ? ' — they are divided by their sum before computing (see the warnings after computing).' : '');
  }

  // The physics flags of the form, as the worker hands them to the library:
  // those that are not the command's default.
  const physicsInputs = () => Array.from(document.querySelectorAll('#physics [data-flag]'));
  function physicsOfForm() {
    const physics = {};
    for (const input of physicsInputs()) {
      const text = input.value.trim();
      if (text !== '' && text !== input.dataset.default) physics[input.dataset.flag] = text;
    }
    return physics;
  }

  function stateOfForm() {
    const m = mode();
    return {
      mode: m,
      en: $('en').value.trim(),
      tgas: $('tgas').value.trim(),
      pressure: $('pressure').value.trim(),
      mixtures: [m === 'swarm' ? $('swarm-mixture').value.trim() : mixtureOfForm()],
      physics: m === 'swarm' ? physicsOfForm() : {},
    };
  }

  function ask(message) {
    const id = nextId++;
    return new Promise((resolve) => {
      waiting.set(id, resolve);
      worker.postMessage({...message, id});
    });
  }

  async function fillForm(state) {
    showMode(state.mode);
    if (state.en !== null) $('en').value = state.en;
    $('tgas').value = state.tgas;
    $('pressure').value = state.pressure;
    for (const input of physicsInputs()) {
      const text = state.physics[input.dataset.flag];
      input.value = text ?? input.dataset.default ?? '';
    }
    const more = $('more-mixtures');
    more.hidden = state.mixtures.length < 2;
    more.textContent = `This link holds ${state.mixtures.length} mixtures (${state.mixtures.join(' | ')}); ` +
                       'the fields show the first, and computing from the form replaces them.';
    if (state.mode === 'swarm') {
      $('swarm-mixture').value = state.mixtures[0] || '';
    } else if (state.mixtures.length) {
      const reply = await ask({type: 'mixture', text: state.mixtures[0]});
      if (Array.isArray(reply.components)) {
        for (const input of fractionInputs()) {
          const c = reply.components.find((component) => component.species === input.dataset.species);
          input.value = c ? String(c.fraction) : '0';
        }
      }
    }
    showFractionSum();
  }

  // ---- Computing.

  function showError(message) {
    $('error').hidden = false;
    $('error').textContent = `Cannot compute: ${message}`;
    $('output').hidden = true;
    $('table-holder').replaceChildren();
  }

  function resetOutput() {
    $('error').hidden = true;
    $('warnings').hidden = true;
    $('warnings').replaceChildren();
    $('output').hidden = true;
    $('table-holder').replaceChildren();
    for (const id of ['branching-plot', 'eedf-plot', 'swarm-plot', 'point-details']) $(id).replaceChildren();
  }

  function setBusy(busy) {
    $('cancel').disabled = !busy;
    $('progress').hidden = !busy;
  }

  // A sweep under way is stopped by ending its worker: a row in the middle
  // of its computation cannot be interrupted otherwise.
  function stopSweep() {
    if (!job || job.finished) return false;
    worker.terminate();
    startWorker();
    return true;
  }

  async function start(state) {
    stopSweep();
    resetOutput();
    history.replaceState(null, '', linkOf(state));
    const file = $('cs-file').files[0];
    if (state.mode === 'swarm' && !file) {
      pending = state;
      showError('choose the cross-section file of this swarm calculation (the link cannot hold a file)');
      return;
    }
    pending = null;
    job = {id: nextId++, mode: state.mode, rows: [], started: performance.now(), selected: 0, finished: false};
    const message = {type: 'run', id: job.id, mode: state.mode, en: state.en, tgas: state.tgas,
                     pressure: state.pressure, mixtures: state.mixtures, options: state.physics};
    if (state.mode === 'swarm') message.file = {name: file.name, bytes: new Uint8Array(await file.arrayBuffer())};
    setBusy(true);
    $('progress-text').textContent = 'starting…';
    worker.postMessage(message);
  }

  function planned(message) {
    Object.assign(job, {columns: message.columns, statusColumn: message.statusColumn, count: message.count,
                        csvHeader: message.csvHeader, channels: message.channels, computeMs: 0});
    $('progress').max = message.count;
    $('progress').value = 0;
    const table = document.createElement('table');
    table.id = 'results-in-progress';
    const head = table.createTHead().insertRow();
    for (const column of message.columns) {
      const th = document.createElement('th');
      th.textContent = column;
      head.appendChild(th);
    }
    table.createTBody();
    table.addEventListener('click', (event) => {
      const tr = event.target.closest('tbody tr');
      if (tr) select(tr.sectionRowIndex);
    });
    $('table-holder').replaceChildren(table);
    $('output').hidden = false;
    job.table = table;
  }

  function addRow(message) {
    const row = message.row;
    job.rows[message.index] = row;
    job.computeMs += row.ms;
    const tr = job.table.tBodies[0].insertRow();
    if (row.status !== 'ok') tr.className = 'failed';
    for (const cell of row.cells) tr.insertCell().textContent = cell;
    const done = message.index + 1;
    $('progress').value = done;
    $('progress-text').textContent = `${done} of ${job.count} points, ${(job.computeMs / done).toFixed(1)} ms per point`;
    const now = performance.now();
    if (!job.drawn || now - job.drawn > 400) {
      job.drawn = now;
      draw();
    }
  }

  function finished(message) {
    job.finished = true;
    setBusy(false);
    if (!job.table) {
      $('progress-text').textContent = 'Cancelled before the first point.';
      return;
    }
    const seconds = ((performance.now() - job.started) / 1000).toFixed(2);
    $('progress-text').textContent = message.cancelled
      ? `Cancelled after ${message.done} of ${message.count} points.`
      : `${message.count} point${message.count === 1 ? '' : 's'} in ${seconds} s, ` +
        `${(job.computeMs / Math.max(message.count, 1)).toFixed(1)} ms per point.`;
    const table = job.table;
    table.id = 'results';
    table.dataset.complete = String(!message.cancelled);
    table.dataset.computeMs = String(job.computeMs);
    const times = job.rows.map((row) => row.ms).sort((a, b) => a - b);
    table.dataset.medianMs = String(times.length ? times[times.length >> 1] : 0);
    const csv = job.csvHeader + job.rows.map((row) => row.csv).join('');
    const link = $('csv-download');
    if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([csv], {type: 'text/csv'}));
    link.download = job.mode === 'swarm' ? 'torvelan_swarm.csv' : 'torvelan_table.csv';
    showWarnings();
    draw();
    select(job.selected);
  }

  // The repairs of the points, as the library words them, with the points
  // they concern.
  function showWarnings() {
    const byText = new Map();
    job.rows.forEach((row, k) => {
      for (const text of row.warnings) byText.set(text, (byText.get(text) || []).concat(k + 1));
    });
    const box = $('warnings');
    box.replaceChildren();
    for (const [text, points] of byText) {
      const p = document.createElement('p');
      const which = points.length === 1 ? `point ${points[0]}`
                  : points.length === points[points.length - 1] - points[0] + 1 ? `points ${points[0]}–${points[points.length - 1]}`
                  : `points ${points.join(', ')}`;
      p.textContent = `Warning, ${which}: ${text}`;
      box.appendChild(p);
    }
    box.hidden = byText.size === 0;
  }

  // ---- What is shown of the rows.

  const column = (name) => job.columns.indexOf(name);
  // The row's numbers by column name (the status column has none).
  function valueOf(row, name) {
    const c = column(name);
    if (c < 0 || c === job.statusColumn) return NaN;
    const v = row.values[c < job.statusColumn ? c : c - 1];
    return v === null ? NaN : v;
  }

  // E/N as the abscissa when only E/N varies; else the point's number.
  function abscissa() {
    const rows = job.rows.filter(Boolean);
    const fixed = job.columns.slice(0, job.statusColumn).filter((name) => name !== 'EN_Td');
    const onlyEn = rows.every((row) => fixed.every((name) => Object.is(valueOf(row, name), valueOf(rows[0], name))));
    const positive = rows.every((row) => valueOf(row, 'EN_Td') > 0);
    if (onlyEn) return {label: 'E/N (Td)', log: positive, of: (row) => valueOf(row, 'EN_Td')};
    return {label: 'point', log: false, of: (row, k) => k + 1};
  }

  function draw() {
    const rows = job.rows.map((row, k) => ({row, k})).filter(({row}) => row && row.status === 'ok');
    for (const id of ['branching-plot', 'eedf-plot', 'swarm-plot']) $(id).replaceChildren();
    if (!rows.length) return;
    const x = abscissa();
    const sweep = rows.length > 1;

    if (job.mode === 'branching' && sweep) {
      const lines = document.querySelector('input[name=branching-view]:checked').value === 'lines';
      const series = job.channels.map((channel) => ({
        name: channelMarkup(channel.name) + (channel.reaction ? `  ${Plot.formula(channel.reaction)}` : `  ${channel.meaning}`),
        points: rows.map(({row, k}) => [x.of(row, k), valueOf(row, channel.name)]),
      }));
      $('branching-plot').appendChild(Plot.chart({
        title: 'Energy branching', width: 1000, height: 420, legendWidth: 270, stacked: !lines, series,
        x: {label: x.label, log: x.log},
        y: lines ? {label: 'fraction of the deposited energy', log: true, domain: [1e-6, 1]}
                 : {label: 'fraction of the deposited energy', log: false, domain: [0, 1]},
      }));
    }

    // The EEDFs of at most eight points, spread over the sweep.
    const shown = rows.length <= 8 ? rows
      : Array.from({length: 8}, (_, i) => rows[Math.round(i * (rows.length - 1) / 7)]);
    let peak = 0;
    for (const {row} of shown) for (const f of row.eedf) peak = Math.max(peak, f);
    const floor = peak * 1e-12;
    let reach = 0;
    for (const {row} of shown) row.eedf.forEach((f, i) => { if (f > floor) reach = Math.max(reach, row.energy[i]); });
    $('eedf-plot').appendChild(Plot.chart({
      title: 'Electron energy distribution', width: 1000, height: 380, legendWidth: 170,
      x: {label: 'electron energy (eV)', log: false, domain: [0, reach > 0 ? reach : 1]},
      y: {label: 'EEDF (eV^{-3/2})', log: true, domain: [Math.pow(10, Math.floor(Math.log10(floor))), Math.pow(10, Math.ceil(Math.log10(peak)))]},
      series: shown.map(({row, k}) => ({
        name: x.label === 'point' ? `point ${k + 1}` : `${Number(valueOf(row, 'EN_Td').toPrecision(4))} Td`,
        points: Array.from(row.energy, (e, i) => [e, row.eedf[i]]),
      })),
    }));

    if (sweep) {
      // Every number after the iterations that is not a coefficient or a
      // term of the power balance (those are in the table): the swarm
      // parameters, one panel each.
      const swarm = job.columns.slice(column('iterations') + 1).filter((name) =>
        !['alpha_', 'k(', 'loss(', 'power_'].some((start) => name.startsWith(start)));
      for (const name of swarm) {
        const points = rows.map(({row, k}) => [x.of(row, k), valueOf(row, name)]);
        const positive = points.every(([, v]) => v > 0);
        $('swarm-plot').appendChild(Plot.chart({
          width: 490, height: 280, legend: 'none', series: [{name, points, color: '#1f4e99'}],
          x: {label: x.label, log: x.log}, y: {label: withUnit(name), log: positive, decades: 15},
        }));
      }
    }
  }

  // The details of one row: the coefficients with their reactions and the
  // swarm values with their units, in the command's text.
  function select(k) {
    const row = job.rows[k];
    if (!row) return;
    job.selected = k;
    for (const tr of job.table.tBodies[0].rows) tr.classList.toggle('selected', tr.sectionRowIndex === k);
    const box = $('point-details');
    box.replaceChildren();
    const cell = (name) => row.cells[column(name)];
    const caption = document.createElement('h2');
    const point = job.columns.slice(0, job.statusColumn).map((name) =>
      `${Plot.html(quantity(name).label)} = ${cell(name)}${quantity(name).unit ? ' ' + quantity(name).unit : ''}`);
    caption.innerHTML = `Point ${k + 1}: ${point.join(', ')} — ${row.status === 'ok' ? 'ok' : 'failed: ' + row.status.replace(/[&<>]/g, '')}`;
    box.appendChild(caption);
    if (row.status !== 'ok') return;
    if (job.mode === 'branching') {
      const t = document.createElement('table');
      t.innerHTML = '<thead><tr><th>coefficient</th><th>reaction</th><th>channel</th><th>value</th></tr></thead>';
      const body = t.createTBody();
      for (const channel of job.channels) {
        const tr = body.insertRow();
        tr.insertCell().innerHTML = Plot.html(channelMarkup(channel.name));
        tr.insertCell().innerHTML = Plot.html(Plot.formula(channel.reaction));
        tr.insertCell().textContent = channel.meaning;
        const v = tr.insertCell();
        v.className = 'value';
        v.textContent = cell(channel.name);
      }
      box.appendChild(t);
    }
    const s = document.createElement('table');
    s.innerHTML = '<thead><tr><th>swarm parameter</th><th>value</th><th>unit</th></tr></thead>';
    const body = s.createTBody();
    for (const name of job.columns.slice(job.statusColumn + 1).filter((n) => !n.startsWith('alpha_') && !n.startsWith('k('))) {
      const tr = body.insertRow();
      tr.insertCell().innerHTML = Plot.html(quantity(name).label);
      const v = tr.insertCell();
      v.className = 'value';
      v.textContent = cell(name);
      tr.insertCell().innerHTML = Plot.html(quantity(name).unit);
    }
    box.appendChild(s);
  }

  // ---- Wiring.

  function onWorkerMessage(event) {
    const message = event.data;
    if (waiting.has(message.id)) {
      waiting.get(message.id)(message);
      waiting.delete(message.id);
      return;
    }
    if (!job || message.id !== job.id || job.finished) return;  // a sweep that was replaced or cancelled
    if (message.type === 'planned') planned(message);
    else if (message.type === 'row') addRow(message);
    else if (message.type === 'finished') finished(message);
    else if (message.type === 'error') {
      job.finished = true;
      setBusy(false);
      $('progress-text').textContent = '';
      showError(message.message);
    }
  }

  function startWorker() {
    worker = new Worker('worker.js');
    worker.onmessage = onWorkerMessage;
  }
  startWorker();

  $('inputs').addEventListener('submit', (event) => {
    event.preventDefault();
    start(stateOfForm());
  });
  $('cancel').addEventListener('click', () => {
    const done = job ? job.rows.filter(Boolean).length : 0;
    if (stopSweep()) finished({cancelled: true, done, count: job.count});
  });
  for (const input of document.querySelectorAll('input[name=mode]')) input.addEventListener('change', () => showMode(mode()));
  for (const input of fractionInputs()) input.addEventListener('input', showFractionSum);
  for (const input of document.querySelectorAll('input[name=branching-view]')) input.addEventListener('change', () => job && draw());
  $('cs-file').addEventListener('change', () => {
    if (pending) start({...pending, physics: physicsOfForm(), mixtures: [$('swarm-mixture').value.trim()]});
  });

  // A link with inputs computes at once.
  const state = stateFromLink();
  fillForm(state).then(() => {
    if (state.en !== null) start(state);
  });
  if (state.en === null) showFractionSum();
})();
