// The calculator's worker: the WebAssembly module computes here, a row at a
// time, so that the page stays responsive. A sweep runs to its end; the page
// cancels one by ending the worker and starting another.
'use strict';

importScripts('torvelan.js');

const moduleReady = createTorvelan();

function plan(module, request) {
  if (request.mode === 'swarm') {
    return module.swarmSweep(request.file.name, request.file.bytes, request.en, request.tgas, request.mixtures,
                             request.options);
  }
  return module.branchingSweep(request.en, request.tgas, request.pressure, request.mixtures);
}

async function run(request) {
  const module = await moduleReady;
  const job = {id: request.id};
  const sweep = plan(module, request);
  try {
    if (sweep.error()) {
      postMessage({type: 'error', id: job.id, message: sweep.error()});
      return;
    }
    const count = sweep.size();
    postMessage({type: 'planned', id: job.id, columns: sweep.columns(), statusColumn: sweep.statusColumn(),
                 count, csvHeader: sweep.csvHeader(), channels: module.channels()});
    for (let done = 0; done < count; ++done) {
      const start = performance.now();
      const row = sweep.row(done);
      row.ms = performance.now() - start;
      if (row.error) {
        postMessage({type: 'error', id: job.id, message: row.error});
        return;
      }
      postMessage({type: 'row', id: job.id, index: done, row}, [row.energy.buffer, row.eedf.buffer]);
    }
    postMessage({type: 'finished', id: job.id, done: count, count, cancelled: false});
  } finally {
    sweep.delete();
  }
}

onmessage = (event) => {
  const message = event.data;
  if (message.type === 'run') {
    run(message).catch((e) => postMessage({type: 'error', id: message.id, message: String(e)}));
  } else if (message.type === 'mixture') {
    moduleReady.then((module) => postMessage({type: 'mixture', id: message.id,
                                              components: module.mixtureComponents(message.text)}));
  }
};
