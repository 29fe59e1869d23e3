// The report's own script: it draws the graph from the run's data, plays
// the frames with the slider, and draws the convergence chart and the
// trails' agreement, each marking the frame shown.
(function () {
  'use strict';
  const errors = [];
  window.addEventListener('error', function (event) {
    errors.push(String(event.message));
    document.body.dataset.errors = errors.join('\n');
  });

  const data = JSON.parse(document.getElementById('colony-data').textContent);
  const svgNS = 'http://www.w3.org/2000/svg';
  const frames = data.frames;
  const names = data.names;

  function make(name, attributes, parent) {
    const element = document.createElementNS(svgNS, name);
    for (const key in attributes) {
      element.setAttribute(key, attributes[key]);
    }
    if (parent) {
      parent.appendChild(element);
    }
    return element;
  }

  function number(v) {
    return v === null || v === undefined ? 'none' : String(+v.toPrecision(10));
  }

  // The pairs of a path, as "from>to" (both ways in an undirected graph).
  function pairsOf(nodes) {
    const pairs = new Set();
    for (let k = 1; k < (nodes || []).length; ++k) {
      pairs.add(nodes[k - 1] + '>' + nodes[k]);
      if (data.undirected) {
        pairs.add(nodes[k] + '>' + nodes[k - 1]);
      }
    }
    return pairs;
  }

  // The parameters and the summary.
  const table = document.getElementById('summary');
  for (const row of data.parameters) {
    const tr = table.insertRow();
    tr.insertCell().textContent = row[0];
    tr.insertCell().textContent = row[1];
  }

  // The nodes of the exact path of epoch e (0: before any change).
  function exactNodes(e) {
    if (e > 0 && e <= data.changes.length && data.changes[e - 1].exact_nodes) {
      return data.changes[e - 1].exact_nodes;
    }
    if (data.first_exact_nodes) {
      return data.first_exact_nodes;
    }
    return data.exact ? data.exact.nodes : [];
  }

  // The graph, laid out by Graphviz.
  const paths = [];
  const exactPaths = [];
  const answerPaths = [];
  const titles = [];
  if (data.graph) {
    const svg = document.getElementById('graph');
    svg.setAttribute('viewBox', '-4 -4 ' + (data.width + 8) + ' ' + (data.height + 8));
    if (!data.undirected) {
      const marker = make('marker', {id: 'arrow', viewBox: '0 0 10 10', refX: '9', refY: '5',
        markerWidth: '10', markerHeight: '10', orient: 'auto-start-reverse',
        markerUnits: 'userSpaceOnUse'}, make('defs', {}, svg));
      make('path', {d: 'M0,0 L10,5 L0,10 z', fill: '#555'}, marker);
    }
    const edgeGroup = make('g', {id: 'edges'}, svg);
    data.edges.forEach(function (edge) {
      const path = make('path', {d: edge.d, class: 'edge', 'data-from': edge.from,
        'data-to': edge.to}, edgeGroup);
      if (!data.undirected) {
        path.setAttribute('marker-end', 'url(#arrow)');
      }
      titles.push(make('title', {}, path));
      paths.push(path);
    });
    // The exact path, dashed over the edges it takes: each frame shows its
    // own epoch's (show() turns them on and off).
    const overlay = make('g', {id: 'exact'}, svg);
    data.edges.forEach(function (edge) {
      exactPaths.push(make('path', {d: edge.d, class: 'exact-path', display: 'none',
        'data-from': edge.from, 'data-to': edge.to}, overlay));
    });
    // The colony's answer, dotted over the edges it takes, at the last frame.
    const answer = pairsOf(data.colony_nodes);
    const answerGroup = make('g', {id: 'answer'}, svg);
    data.edges.forEach(function (edge) {
      answerPaths.push(make('path', {d: edge.d, class: 'answer-path', display: 'none',
        'data-answer': answer.has(edge.from + '>' + edge.to) ? 'yes' : 'no'}, answerGroup));
    });
    const nodeGroup = make('g', {id: 'nodes'}, svg);
    data.nodes.forEach(function (node, v) {
      const g = make('g', {class: 'node'}, nodeGroup);
      if (v === data.start) {
        g.classList.add('start');
      }
      if (v === data.food) {
        g.classList.add('food');
      }
      make('ellipse', {cx: node.x, cy: node.y, rx: node.w / 2, ry: node.h / 2}, g);
      make('text', {x: node.x, y: node.y}, g).textContent = names[v];
      make('title', {}, g).textContent = names[v] +
        (v === data.start ? ' (start)' : v === data.food ? ' (food)' : '');
    });
  } else {
    document.getElementById('graph').remove();
  }

  // One moment of the run: widths from the frame's pheromone (the widest
  // edge the frame's highest level), the best path so far in red.
  const slider = document.getElementById('frame');
  const label = document.getElementById('frame-label');
  slider.max = String(frames.length - 1);
  // The frame shown, as a vertical line on each chart (made below).
  const marked = [];
  function markFrame(walks) {
    for (const mark of marked) {
      mark.set.data = [{x: walks, y: mark.low}, {x: walks, y: mark.high}];
      mark.chart.update('none');
    }
    document.body.dataset.frameMark = String(walks);
  }
  function show(k) {
    const f = frames[k];
    slider.value = String(k);
    markFrame(f.walks);
    label.textContent = 'frame ' + (k + 1) + ' of ' + frames.length + ': ' + f.walks +
      ' walks, ' + f.lost + ' lost, best so far ' + number(f.best) +
      (data.changes.length > 0 ? ', epoch ' + f.epoch + ' of ' + data.changes.length : '');
    if (!data.graph) {
      return;
    }
    let highest = 0;
    for (const level of f.levels) {
      highest = Math.max(highest, level);
    }
    const best = pairsOf(f.best_nodes);
    const exact = pairsOf(exactNodes(f.epoch));
    exactPaths.forEach(function (path, i) {
      const edge = data.edges[i];
      path.setAttribute('display', exact.has(edge.from + '>' + edge.to) ? 'inline' : 'none');
    });
    const last = k === frames.length - 1;
    answerPaths.forEach(function (path) {
      path.setAttribute('display', last && path.dataset.answer === 'yes' ? 'inline' : 'none');
    });
    // The drawn edges' lengths once the frame's epochs took effect: null closed.
    const lengths = data.edges.map(function (edge) {
      return edge.length;
    });
    const changed = new Set();
    for (let e = 0; e < f.epoch && e < data.changes.length; ++e) {
      for (const c of data.changes[e].edges) {
        lengths[c.edge] = c.length;
        changed.add(c.edge);
      }
    }
    paths.forEach(function (path, i) {
      const level = f.levels[i];
      const edge = data.edges[i];
      const closed = lengths[i] === null;
      path.classList.toggle('closed', closed);
      path.classList.toggle('changed', changed.has(i) && !closed);
      // The best path so far stays visible where the colony's trails are thin.
      const onBest = best.has(edge.from + '>' + edge.to);
      const width = Math.max(highest > 0 ? 1 + 7 * level / highest : 1, onBest ? 3 : 0);
      path.setAttribute('stroke-width', width.toFixed(2));
      path.dataset.level = String(level);
      path.classList.toggle('best', onBest);
      titles[i].textContent = names[edge.from] + (data.undirected ? ' \u2014 ' : ' \u2192 ') +
        names[edge.to] + (closed ? ': closed'
          : ': length ' + number(lengths[i]) +
            (changed.has(i) ? ' (was ' + number(edge.length) + ')' : '')) +
        ', pheromone ' + number(level);
    });
  }
  slider.addEventListener('input', function () {
    show(Number(slider.value));
  });
  const play = document.getElementById('play');
  let timer = null;
  play.addEventListener('click', function () {
    if (timer !== null) {
      clearInterval(timer);
      timer = null;
      play.textContent = 'Play';
      return;
    }
    if (Number(slider.value) >= frames.length - 1) {
      show(0);
    }
    play.textContent = 'Pause';
    timer = setInterval(function () {
      const next = Number(slider.value) + 1;
      if (next >= frames.length) {
        clearInterval(timer);
        timer = null;
        play.textContent = 'Play';
        return;
      }
      show(next);
    }, 120);
  });
  const asked = /frame=(\d+|last)/.exec(window.location.hash);
  const first = asked === null || asked[1] === 'last' ? frames.length - 1
    : Math.min(frames.length - 1, Number(asked[1]));
  show(first);

  // The convergence chart: the best length so far against the walks; with
  // trials one faint line each and their median bold; the optimum dashed.
  const points = function (curve) {
    return curve.map(function (p) {
      return {x: p[0], y: p[1]};
    });
  };
  const datasets = [];
  const curves = data.curves;
  if (curves.length > 1) {
    curves.forEach(function (curve, i) {
      datasets.push({label: i === 0 ? 'each trial' : '', data: points(curve), borderWidth: 1,
        borderColor: 'rgba(80, 80, 80, 0.25)', pointRadius: 0, stepped: true});
    });
    const median = curves[0].map(function (p, k) {
      const values = [];
      for (const curve of curves) {
        if (k < curve.length && curve[k][1] !== null) {
          values.push(curve[k][1]);
        }
      }
      values.sort(function (a, b) {
        return a - b;
      });
      const n = values.length;
      const y = n === 0 ? null : n % 2 ? values[(n - 1) / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
      return {x: p[0], y: y};
    });
    datasets.push({label: 'median', data: median, borderWidth: 3, borderColor: '#d62728',
      pointRadius: 0, stepped: true, order: -1});
  } else {
    datasets.push({label: 'best so far', data: points(curves[0]), borderWidth: 2,
      borderColor: '#d62728', pointRadius: 0, stepped: true, order: -1});
  }
  // How concentrated the trails are, on the right axis: the entropy of the
  // drawn edges' shares of the pheromone, divided by ln(edges), at every frame.
  if (data.graph && data.edges.length > 1) {
    datasets.push({label: 'pheromone entropy (right)', yAxisID: 'entropy', borderWidth: 1.5,
      borderColor: '#2e8b57', pointRadius: 0,
      data: frames.map(function (f) {
        let total = 0;
        let weighted = 0;
        for (const level of f.levels) {
          total += level;
          weighted += level > 0 ? level * Math.log(level) : 0;
        }
        const h = total > 0 ? (Math.log(total) - weighted / total) / Math.log(f.levels.length) : 0;
        return {x: f.walks, y: Math.min(1, Math.max(0, h))};
      })});
  }
  // The optimum, dashed, stepping at each change of the network; each
  // change a vertical line.
  if (data.exact) {
    const optimum = [];
    let value = data.first_optimum;
    let from = 0;
    for (const change of data.changes) {
      optimum.push({x: from, y: value}, {x: change.walks, y: value});
      value = change.optimum;
      from = change.walks;
    }
    optimum.push({x: from, y: value}, {x: data.ants, y: value});
    if (optimum.some(function (p) {
      return p.y !== null;
    })) {
      // In front of the best so far, which meets it.
      datasets.push({label: 'optimum', data: optimum, borderColor: '#1f4fd1', borderDash: [6, 4],
        borderWidth: 2, pointRadius: 0, order: -2});
    }
  }
  // The lengths' span, and whether they are whole numbers.
  let low = Infinity;
  let high = -Infinity;
  let whole = true;
  for (const set of datasets) {
    if (set.yAxisID === 'entropy') {
      continue;
    }
    for (const p of set.data) {
      if (p.y !== null && isFinite(p.y)) {
        low = Math.min(low, p.y);
        high = Math.max(high, p.y);
        whole = whole && Number.isInteger(p.y);
      }
    }
  }
  if (data.changes.length > 0 && low <= high) {
    // Each change a line in front of the others, dashed.
    data.changes.forEach(function (change, e) {
      datasets.push({label: e === 0 ? 'change of the network' : '', borderColor: '#e67e00',
        borderWidth: 2, borderDash: [4, 3], pointRadius: 0, order: -3,
        data: [{x: change.walks, y: low}, {x: change.walks, y: high}]});
    });
  }
  const frameLine = {label: 'frame shown', borderColor: 'rgba(0, 0, 0, 0.35)', borderWidth: 1,
    pointRadius: 0, order: 1, data: []};
  if (low <= high) {
    datasets.push(frameLine);
  }
  document.body.dataset.chartLines = String(datasets.filter(function (d) {
    return d !== frameLine;
  }).length);
  const canvas = document.getElementById('chart');
  const convergence = new Chart(canvas, {
    type: 'line',
    data: {datasets: datasets},
    options: {
      animation: false,
      parsing: false,
      maintainAspectRatio: false,
      plugins: {legend: {labels: {filter: function (item) {
        return item.text !== '';
      }}}},
      scales: {
        x: {type: 'linear', min: 0, title: {display: true, text: 'walks'}},
        // Whole lengths, whole ticks.
        y: {title: {display: true, text: 'best length so far'}, ticks: {precision: whole ? 0 : undefined}},
        entropy: {position: 'right', min: 0, max: 1, display: data.graph,
          grid: {drawOnChartArea: false}, title: {display: true, text: 'pheromone entropy'}}
      }
    }
  });
  if (low <= high) {
    marked.push({chart: convergence, set: frameLine, low: low, high: high});
  }
  // The lines bottom to top, as Chart.js draws them, and the length ticks.
  document.body.dataset.chartOrder = convergence.getSortedVisibleDatasetMetas().map(function (m) {
    return m.label;
  }).reverse().filter(function (l) {
    return l !== '';
  }).join('|');
  document.body.dataset.yTicks = convergence.scales.y.ticks.map(function (t) {
    return String(t.label);
  }).join('|');
  // The chart is drawn when its canvas holds painted pixels: without
  // animation, Chart.js draws as it is made.
  const context = canvas.getContext('2d');
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
  let painted = 0;
  for (let k = 3; k < pixels.length; k += 4) {
    painted += pixels[k] !== 0 ? 1 : 0;
  }
  document.body.dataset.chart = painted > 0 ? 'drawn' : 'blank';

  // What the trails learned, at each frame: the share of the best walk's
  // nodes (and of the exact path's) whose strongest edge leads on along it;
  // and where the ants learn the distances, how close they came.
  const agreements = [{label: 'best walk so far', key: 'agreement', color: '#d62728'},
    {label: 'exact shortest path', key: 'exact_agreement', color: '#1f4fd1'},
    {label: 'learned bound at the anthill / its distance', key: 'learned_anthill',
      color: '#2ca02c'},
    {label: 'learned values exact, of the nodes left', key: 'learned_exact', color: '#9467bd'}]
    .filter(function (a) {
      return frames.some(function (f) {
        return f[a.key] !== null;
      });
    })
    .map(function (a, i) {
      // The exact path's in front of the best walk's, which it often meets.
      return {label: a.label, borderColor: a.color, borderWidth: 2, pointRadius: 0,
        order: a.key === 'exact_agreement' ? -1 : i,
        data: frames.map(function (f) {
          return {x: f.walks, y: f[a.key]};
        })};
    });
  const shareLine = {label: 'frame shown', borderColor: 'rgba(0, 0, 0, 0.35)', borderWidth: 1,
    pointRadius: 0, order: 9, data: []};
  agreements.push(shareLine);
  const shares = document.getElementById('agreement');
  const learned = new Chart(shares, {
    type: 'line',
    data: {datasets: agreements},
    options: {
      animation: false,
      parsing: false,
      maintainAspectRatio: false,
      scales: {
        x: {type: 'linear', min: 0, title: {display: true, text: 'walks'}},
        y: {min: 0, max: 1, title: {display: true,
          text: agreements.length > 2 ? 'share' : 'trail agreement'}}
      }
    }
  });
  marked.push({chart: learned, set: shareLine, low: 0, high: 1});
  markFrame(frames[Number(slider.value)].walks);
  document.body.dataset.agreementLines = String(agreements.length - 1);
  document.body.dataset.ready = 'yes';
})();
