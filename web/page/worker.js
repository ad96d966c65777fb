// The calculator's worker: the WebAssembly module computes here, a row at a
// time, so that the page stays responsive. Between rows the worker looks at
// its messages, so a cancel stops a sweep after the row under way.
'use strict';

importScripts('torvelan.js');

const moduleReady = createTorvelan();
let current = null;  // {id, cancelled}

// Lets the messages that arrived meanwhile (a cancel) be handled.
const yieldToMessages = () => new Promise((resolve) => {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => resolve();
  channel.port2.postMessage(null);
});

function plan(module, request) {
  if (request.mode === 'swarm') {
    return module.swarmSweep(request.file.name, request.file.bytes, request.en, request.tgas, request.mixtures,
                             request.options);
  }
  return module.branchingSweep(request.en, request.tgas, request.pressure, request.mixtures);
}

async function run(request) {
  const module = await moduleReady;
  const job = {id: request.id, cancelled: false};
  if (current) current.cancelled = true;
  current = job;
  const sweep = plan(module, request);
  try {
    if (sweep.error()) {
      postMessage({type: 'error', id: job.id, message: sweep.error()});
      return;
    }
    const count = sweep.size();
    postMessage({type: 'planned', id: job.id, columns: sweep.columns(), statusColumn: sweep.statusColumn(),
                 count, csvHeader: sweep.csvHeader(), channels: module.channels()});
    let done = 0;
    for (; done < count; ++done) {
      await yieldToMessages();
      if (job.cancelled) break;
      const start = performance.now();
      const row = sweep.row(done);
      row.ms = performance.now() - start;
      if (row.error) {
        postMessage({type: 'error', id: job.id, message: row.error});
        return;
      }
      postMessage({type: 'row', id: job.id, index: done, row}, [row.energy.buffer, row.eedf.buffer]);
    }
    postMessage({type: 'finished', id: job.id, done, count, cancelled: done < count});
  } finally {
    sweep.delete();
    if (current === job) current = null;
  }
}

onmessage = (event) => {
  const message = event.data;
  if (message.type === 'run') {
    run(message).catch((e) => postMessage({type: 'error', id: message.id, message: String(e)}));
  } else if (message.type === 'mixture') {
    moduleReady.then((module) => postMessage({type: 'mixture', id: message.id,
                                              components: module.mixtureComponents(message.text)}));
  } else if (message.type === 'cancel' && current && current.id === message.id) {
    current.cancelled = true;
  }
};
