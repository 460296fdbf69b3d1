// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end check of the phones: MalvidoJeu (offscreen, in a copy of the
// program folder) plays a whole 10-question game driven only by three pages
// of Debian's Chromium. Every press must reach the game, the final scores
// must be what the pages pressed, a page reloaded mid-game keeps its place,
// a second phone on a taken place and a wrong token get nothing.
//
//   node telephones.js PROGRAM_DIR PORT [SCREENSHOT_DIR]
// Exit status 77 (skipped) when Chromium is missing.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');

const CHROMIUM = '/usr/bin/chromium';
const [programme, portTexte, captures] = process.argv.slice(2);
const NOMS = ['ANNE', 'BRUNO', 'CLARA'];
const NB_QUESTIONS = 10;

if (!fs.existsSync(CHROMIUM)) {
  console.log('Chromium absent : essai sauté');
  process.exit(77);
}
const puppeteer = require('puppeteer-core');

const debut = Date.now();
const trace = (m) => { if (process.env.MALVIDO_TRACE) console.error(`${((Date.now() - debut) / 1000).toFixed(1)} s : ${m}`); };
// A tap: the pages behind the first one get no animation frames, which
// puppeteer's own click waits for.
const cliquer = (page, selecteur) => page.$eval(selecteur, (b) => b.click());
const photo = async (page, fichier) => {
  await page.bringToFront();
  await page.screenshot({ path: path.join(captures, fichier) });
};
const attendre = (ms) => new Promise((r) => setTimeout(r, ms));
function verifier(condition, message) {
  if (!condition) throw new Error(message);
}

async function principal() {
  const dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'malvido-telephones-'));
  fs.cpSync(programme, dossier, { recursive: true });
  const lignes = [];
  const jeu = spawn(path.join(dossier, 'MalvidoJeu'), ['--essai-telephones', portTexte], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  let reste = '';
  jeu.stdout.on('data', (d) => {
    reste += d.toString('utf8');
    const l = reste.split('\n');
    reste = l.pop();
    lignes.push(...l);
  });
  const fin = new Promise((r) => jeu.on('exit', (code) => r(code)));
  let navigateur = null;
  try {
    let jeton = null, port = 0;
    for (let i = 0; i < 300 && !jeton; i++) {
      for (const l of lignes) {
        const m = /^JETON ([0-9a-f]{32}) PORT (\d+)$/.exec(l);
        if (m) [jeton, port] = [m[1], +m[2]];
      }
      await attendre(100);
    }
    verifier(jeton, 'le jeu n\'a pas ouvert ses téléphones');
    const base = `http://127.0.0.1:${port}`;

    // Without the token: nothing but 404.
    for (const chemin of [`/j/${'0'.repeat(32)}/0`, '/', `/j/${jeton}/3`, '/favicon.ico']) {
      const r = await fetch(base + chemin);
      verifier(r.status === 404, `${chemin} : ${r.status} au lieu de 404`);
    }

    trace('jeton ' + jeton);
    navigateur = await puppeteer.launch({
      executablePath: CHROMIUM,
      headless: true,
      args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
    });
    trace('navigateur');
    const pages = [];
    for (let p = 0; p < 3; p++) {
      const page = await navigateur.newPage();
      await page.setViewport(p === 2 && captures ? { width: 768, height: 1024 } : { width: 390, height: 844, isMobile: true, hasTouch: true });
      const r = await page.goto(`${base}/j/${jeton}/${p}`);
      verifier(r.status() === 200, `page ${p} : ${r.status()}`);
      await page.waitForFunction(() => document.body.getAttribute('data-phase') === 'horsPartie');
      if (captures && p === 0) await photo(page, 'telephone-nom-390x844.png');
      await page.type('#nom', NOMS[p].toLowerCase());
      await page.click('#valider');
      pages.push(page);
      trace('page ' + p);
    }
    // A wrong token gets nothing over the live link either.
    const messages = await pages[0].evaluate((url) => new Promise((fini) => {
      let n = 0;
      const ws = new WebSocket(url);
      ws.onopen = () => ws.send(JSON.stringify({ t: 'bonjour', secret: 'f'.repeat(32) }));
      ws.onmessage = () => n++;
      ws.onclose = () => fini(n);
      setTimeout(() => fini(n), 3000);
    }), `ws://127.0.0.1:${port + 1}/ws/${'0'.repeat(32)}/0`);
    verifier(messages === 0, `un mauvais jeton a reçu ${messages} message(s)`);

    trace('mauvais jeton');
    // A second phone (its own storage) on a taken place is refused.
    const autre = await navigateur.createBrowserContext();
    const intrus = await autre.newPage();
    await intrus.goto(`${base}/j/${jeton}/2`);
    await intrus.waitForFunction(() => /déjà prise/.test(document.getElementById('liaison').textContent), { timeout: 20000 });
    await autre.close();

    trace('intrus');
    // The game: each page answers (p + q) % 3 + 1 and notes what it sees.
    const notes = pages.map(() => ({ appuis: {}, bonnes: {}, vues: {}, rechargee: false }));
    let rechargements = 0;
    const faits = new Set();
    const clics = {};
    const derniers = [];
    const limite = Date.now() + (+process.env.MALVIDO_LIMITE || 240000);
    let termine = false;
    while (!termine && Date.now() < limite) {
      for (let p = 0; p < 3; p++) {
        const page = pages[p], n = notes[p];
        const s = await page.evaluate(() => {
          const boutons = [...document.querySelectorAll('.rep')];
          return {
            phase: document.body.getAttribute('data-phase'),
            q: +document.body.getAttribute('data-question'),
            actifs: boutons.map((b) => !b.disabled),
            bonne: boutons.findIndex((b) => b.classList.contains('bonne')) + 1,
            choisie: boutons.findIndex((b) => b.classList.contains('choisie')) + 1,
            suite: document.getElementById('suite').classList.contains('montre'),
            etat: document.getElementById('etat').textContent,
            nom: document.getElementById('nomAffiche').textContent,
            fini: document.getElementById('fin').classList.contains('montre'),
          };
        });
        derniers[p] = s;
        if (s.phase === 'reponses' && !(s.q in n.appuis) && s.actifs.every(Boolean)) {
          const choix = ((p + s.q) % 3) + 1;
          await cliquer(page, `.rep[data-g="${choix}"]`);
          n.appuis[s.q] = choix;
          if (captures && p === 0 && s.q === 2) {
            await page.waitForFunction(() => document.getElementById('etat').textContent === 'Réponse enregistrée');
            await photo(page, 'telephone-390x844.png');
          }
        }
        if (captures && p === 2 && s.phase === 'reponses' && s.q === 3 && !faits.has('capture')) {
          faits.add('capture');
          await photo(page, 'telephone-768x1024.png');
        }
        if (s.phase === 'resultat') {
          n.bonnes[s.q] = s.bonne;
          n.vues[s.q] = s.choisie;
          if (captures && p === 1 && s.q === 4 && !faits.has('resultat')) {
            faits.add('resultat');
            await photo(page, 'telephone-resultat-390x844.png');
          }
        }
        // Reloaded in the middle of the game: it comes back to its place.
        if (p === 1 && s.q === 5 && 5 in n.appuis && !n.rechargee) {
          n.rechargee = true;
          await page.reload();
          // Back in its place: the game's state again, under its name.
          await page.waitForFunction(() => document.body.hasAttribute('data-phase') && document.getElementById('liaison').textContent === '', { timeout: 20000 });
          const nom = await page.$eval('#nomAffiche', (e) => e.textContent);
          verifier(nom === 'BRUNO', `après rechargement, la page montre ${nom}`);
          rechargements++;
        }
        // The first player's phone moves the game on (again if a press came too early).
        const tousOntVu = s.phase !== 'resultat' || notes.every((x) => s.q in x.bonnes);
        if (p === 0 && s.suite && (s.phase === 'attente' || s.phase === 'resultat') && tousOntVu) {
          const cle = `${s.phase}${s.q}`;
          if (!(cle in clics) || Date.now() - clics[cle] > 1000) {
            clics[cle] = Date.now();
            await cliquer(page, '#suite');
          }
        }
        if (s.fini && !n.fin) {
          n.fin = s;
          n.pct = await page.$eval('#pct', (e) => e.textContent);
          if (captures && p === 0) await photo(page, 'telephone-fin-390x844.png');
        }
      }
      termine = notes.every((n) => n.fin);
      await attendre(15);
    }
    if (!termine) {
      for (const l of lignes) console.log('jeu : ' + l.slice(0, 200));
      for (let p = 0; p < 3; p++) console.log(`page ${p} : ${JSON.stringify(derniers[p])} ${JSON.stringify(notes[p].appuis)}`);
    }
    verifier(termine, 'la partie ne s\'est pas terminée à temps');
    verifier(rechargements === 1, 'la page n\'a pas été rechargée');

    const code = await Promise.race([fin, attendre(20000).then(() => 'trop long')]);
    verifier(code === 0, `MalvidoJeu a fini avec ${code}`);
    const finales = {};
    for (const l of lignes) {
      const m = /^FIN (\d) (\d+) (\d)$/.exec(l);
      if (m) finales[+m[1]] = { pct: +m[2], rang: +m[3] };
    }
    for (let p = 0; p < 3; p++) {
      const n = notes[p];
      let justes = 0;
      for (let q = 1; q <= NB_QUESTIONS; q++) {
        verifier(q in n.appuis, `page ${p} : pas de réponse à la question ${q}`);
        // The game's own record of the answer is the press of the page.
        verifier(n.vues[q] === n.appuis[q], `page ${p}, question ${q} : appui ${n.appuis[q]}, le jeu a vu ${n.vues[q]}`);
        if (n.appuis[q] === n.bonnes[q]) justes++;
      }
      const attendu = Math.floor((justes / NB_QUESTIONS) * 100);
      verifier(finales[p] && finales[p].pct === attendu, `joueur ${p} : ${JSON.stringify(finales[p])}, attendu ${attendu} %`);
      verifier(n.pct === `${attendu} %`, `page ${p} : ${n.pct}, attendu ${attendu} %`);
      console.log(`joueur ${p + 1} (${NOMS[p]}) : ${justes}/10 bonnes réponses, ${attendu} %, rang ${finales[p].rang}`);
    }
    for (const l of lignes) if (/^BOITE/.test(l)) console.log(l.slice(0, 160));
    console.log('bout en bout : tout est bon');
  } finally {
    if (navigateur) await navigateur.close();
    if (jeu.exitCode === null) jeu.kill('SIGKILL');
    fs.rmSync(dossier, { recursive: true, force: true });
  }
}

principal().then(() => process.exit(0), (e) => {
  console.error('ÉCHEC : ' + e.message);
  process.exit(1);
});
