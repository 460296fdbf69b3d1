// SPDX-License-Identifier: GPL-3.0-or-later
// Reads GIFT files with the npm reader gift-pegjs, as a learning platform's
// importer would: fails on a file it cannot parse, on a question that is
// not a multiple choice with one right answer, and on an empty answer.
// Usage: node lire_gift.js FILE... ; prints "questions: N" per file.
'use strict';
const fs = require('fs');
const path = require('path');
const { parse } = require(path.join(__dirname, 'node_modules', 'gift-pegjs'));

let faute = false;
for (const fichier of process.argv.slice(2)) {
  let questions;
  try {
    questions = parse(fs.readFileSync(fichier, 'utf8'));
  } catch (e) {
    const ou = e.location ? ` (ligne ${e.location.start.line})` : '';
    console.log(`${fichier}${ou}: ${e.message}`);
    faute = true;
    continue;
  }
  let n = 0;
  for (const q of questions) {
    if (q.type === 'Category' || q.type === 'Description') continue;
    ++n;
    const titre = q.stem && q.stem.text ? q.stem.text.slice(0, 40) : '?';
    if (q.type !== 'MC') {
      console.log(`${fichier}: « ${titre} » lue comme ${q.type}`);
      faute = true;
      continue;
    }
    const justes = q.choices.filter((c) => c.isCorrect).length;
    const vides = q.choices.filter((c) => !c.text || String(c.text.text).trim() === '').length;
    if (justes !== 1 || vides > 0 || q.choices.length < 2) {
      console.log(`${fichier}: « ${titre} » : ${q.choices.length} réponses, ${justes} juste(s), ${vides} vide(s)`);
      faute = true;
    }
  }
  console.log(`${fichier}: questions: ${n}`);
}
process.exit(faute ? 1 : 0);
