'use strict';
// Starting courier.exe from a game on Node.js, Electron (main process) or NW.js.
// Run it without arguments for its usage.

const { spawn } = require('child_process');
const crypto = require('crypto');
const { EventEmitter } = require('events');
const fs = require('fs/promises');
const os = require('os');
const path = require('path');

// The 12-character secret courier.exe checks scores with (COURIER_SCORE_CHECK_SECRET, set when it
// is built or by courier-configure): dev-secret12 is the development build's. A game ships the
// one of its release courier.exe.
let secret = 'dev-secret12';

// courier.exe (courier outside Windows) beside the game's executable (Electron's or NW.js's
// process.execPath is the game).
let courierPath = path.join(path.dirname(process.execPath),
                            process.platform === 'win32' ? 'courier.exe' : 'courier');

// The MD5 digest of the score text followed by the secret, as 32 lower-case hex digits.
function checkValue(scoreText) {
  return crypto.createHash('md5').update(scoreText + secret).digest('hex');
}

// Starts courier with ARGS without waiting; false if it could not be started.
function start(args) {
  // Detached: on Windows, Node ends the children that are not when the game ends.
  const courier = spawn(courierPath, args, { detached: true, stdio: 'ignore' });
  courier.on('error', () => {}); // unhandled, a missing courier.exe would end the game
  courier.unref();
  return courier.pid !== undefined;
}

// Starts courier with ARGS; resolves, once it has ended, to its exit status, or to -1 if it could
// not be started.
function run(args) {
  return new Promise((resolve) => {
    const courier = spawn(courierPath, args, { stdio: 'ignore' });
    courier.on('error', () => resolve(-1));
    courier.on('exit', (status) => resolve(status === null ? -1 : status));
  });
}

// Unlocks the achievement NAME without waiting; false if courier could not be started. Runs that
// are not waited for may reach the platform in another order than they were started in: when
// order matters, wait for each run, or send the operations in one batch.
function unlockAchievement(name) {
  return start(['-achv', name]);
}

// Sets the float statistic NAME to VALUE without waiting (as unlockAchievement: mind the order);
// false if courier could not be started. String() writes the number as courier reads it,
// whatever the player's locale.
function setFloatStat(name, value) {
  return start(['-statf', name, String(value)]);
}

// VALUE as courier's integer arguments take it (a score; the value of -stats, CURRENT and MAX of
// -indicate, on a command line or a batch line): the decimal text of a 32-bit integer. Throws a
// TypeError for a value that is not a number, and a RangeError for a number that is not an
// integer from -2147483648 to 2147483647 (1.5, NaN, 2 ** 40): courier would read 1.5 as 1, so
// such a value is refused before courier is started.
function integerText(value) {
  if (typeof value !== 'number') {
    throw new TypeError(`not a number: ${String(value)}`);
  }
  if (!Number.isInteger(value) || value < -2147483648 || value > 2147483647) {
    throw new RangeError(`not a 32-bit integer: ${value}`);
  }
  return String(value);
}

// Submits SCORE; resolves, once the player has closed courier's notice, to courier's exit
// status, or to -1 if it could not be started. Throws (integerText), without starting courier,
// when SCORE is not a 32-bit integer.
function submitScore(score, leaderboard) {
  const text = integerText(score);
  return run(['-score', text, leaderboard, checkValue(text)]);
}

// FILE as the path element of -read and -batch: it may hold spaces when it is between double
// quotes. On Windows, Node puts an element holding a space between double quotes itself;
// elsewhere courier joins its arguments with single spaces, so the quotes go into the element.
function pathElement(file) {
  return process.platform === 'win32' ? file : `"${file}"`;
}

// LEADERBOARD as -entries and -upload take it: a name that holds a space between double quotes,
// passed as pathElement passes a path; any other name as it is.
function boardElement(leaderboard) {
  return leaderboard.includes(' ') ? pathElement(leaderboard) : leaderboard;
}

// LEADERBOARD as courier reads it, on every system: quoted when it holds a space. The check value
// of an upload covers the name so, quotes and all.
function boardText(leaderboard) {
  return leaderboard.includes(' ') ? `"${leaderboard}"` : leaderboard;
}

// Asks courier for the player's achievements and statistics NAMES. Resolves, once it has
// answered, to { status, values }: courier's exit status (-1 if it could not be started) and, on
// status 0, a Map from each name to true or false (an achievement unlocked or not), a number (a
// statistic's value) or null (a name the platform does not know).
async function readBack(names) {
  const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'courier-'));
  const answer = path.join(folder, 'answer.txt');
  try {
    const status = await run(['-read', pathElement(answer), ...names]);
    const values = status === 0 ? readValues((await fs.readFile(answer, 'utf8')).split('\n'))
      : new Map();
    return { status, values };
  } finally {
    await fs.rm(folder, { recursive: true, force: true });
  }
}

// The Map of readBack from the LINES of -read's answer.
function readValues(lines) {
  const values = new Map();
  for (const line of lines) {
    const [kind, name, value] = line.split(' ');
    if (kind === 'achievement') {
      values.set(name, value === 'unlocked');
    } else if (kind === 'int' || kind === 'float') {
      values.set(name, Number(value.replace('inf', 'Infinity'))); // inf, -inf and nan too
    } else if (kind === 'unknown') {
      values.set(name, null);
    }
  }
  return values;
}

// Carries out OPERATIONS (lines such as '-achv ACH_WIN_ONE_GAME' or
// '-stats NumGames ' + integerText(games)) in one run of courier, in order, which stores
// statistics once at the end. Resolves, once it has ended, to its exit status, or to -1 if it
// could not be started.
async function sendBatch(operations) {
  const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'courier-'));
  const batch = path.join(folder, 'batch.txt');
  try {
    await fs.writeFile(batch, operations.map((operation) => operation + '\n').join(''));
    return await run(['-batch', pathElement(batch)]);
  } finally {
    await fs.rm(folder, { recursive: true, force: true });
  }
}

// Takes the achievement NAME back from the player; meant for testing (a released game rarely takes
// an achievement back). Resolves, once courier has ended, to its exit status (13: no achievement
// of that name), or to -1 if it could not be started.
function clearAchievement(name) {
  return run(['-clearachv', name]);
}

// Opens the platform's overlay at PAGE, one of the pages it names, spelt so: 'Friends',
// 'Community', 'Players', 'Settings', 'OfficialGameGroup', 'Stats' or 'Achievements'. Resolves,
// once courier has ended (as soon as the platform was asked), to its exit status (26: a page the
// platform does not name), or to -1 if it could not be started.
function openOverlay(page) {
  return run(['-overlay', page]);
}

// Starts courier with ARGS, the path element of its answer file inserted after the verb.
// Resolves, once it has ended, to { status, lines }: its exit status (-1 if it could not be
// started) and, on status 0 (or 28), the lines of its answer.
async function runForAnswer([verb, ...args]) {
  const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'courier-'));
  const answer = path.join(folder, 'answer.txt');
  try {
    const status = await run([verb, pathElement(answer), ...args]);
    // A courier older than 1.3.0 ends with 0 and writes no answer. 28 (-icons: an icon file not
    // written) comes with the whole answer too.
    const answered = status === 0 || status === 28;
    const text = answered ? await fs.readFile(answer, 'utf8').catch(() => '') : '';
    const lines = text.split('\n').slice(0, -1);
    return { status, lines };
  } finally {
    await fs.rm(folder, { recursive: true, force: true });
  }
}

// A display name as the answer of -entries writes it: \\ for a backslash, \xNN for a control
// character.
function unescapeName(escaped) {
  return escaped.replace(/\\(\\|x[0-9a-f]{2})/g,
    (_, code) => (code === '\\' ? '\\' : String.fromCharCode(parseInt(code.slice(1), 16))));
}

// Downloads entries of LEADERBOARD. KIND 'global' with FIRST and LAST (the global ranks 1 and 10
// for a top 10), 'around' with FIRST and LAST (-4 and 5: four entries before the player's, five
// after it), or 'friends' (the player's friends, no numbers). HOW is 'find' (the board must
// exist) or 'create:SORT:DISPLAY' (made when the game has none of that name, such as a daily
// board: 'create:descending:numeric'). Resolves, once courier has answered, to { status, board }:
// courier's exit status (-1 if it could not be started, or wrote no answer: a courier older than
// 1.3.0 ends with 0 and writes none) and, on status 0, the board: its entry
// count, sort and display as the platform has them, and its entries in the platform's order,
// each { rank, score, steamId (a BigInt), me (the player's own), details (numbers), name (null
// when the platform did not know it in time) }. An empty board is status 0 with no entries.
// Throws (integerText), without starting courier, when FIRST or LAST is not a 32-bit integer.
async function downloadEntries(leaderboard, kind, first, last, how = 'find') {
  const numbers = kind === 'friends' ? [] : [integerText(first), integerText(last)];
  const answer = await runForAnswer(['-entries', boardElement(leaderboard), how, kind, ...numbers]);
  let board = null;
  for (const line of answer.lines) {
    const part = line.split(' ');
    if (part[0] === 'board') {
      board = { count: Number(part[1]), sort: part[2], display: part[3], entries: [] };
    } else if (part[0] === 'entry' && board !== null) {
      const details = Number(part[5]);
      board.entries.push({
        rank: Number(part[1]), score: Number(part[2]), steamId: BigInt(part[3]),
        me: part[4] === 'me', details: part.slice(6, 6 + details).map(Number),
        name: part[6 + details] === 'name' ? unescapeName(part.slice(7 + details).join(' ')) : null,
      });
    }
  }
  return { status: answer.status === 0 && board === null ? -1 : answer.status, board };
}

// The player's global rank on a downloaded BOARD, or null when the player has no entry on it.
function playerRank(board) {
  return board.entries.find((entry) => entry.me)?.rank ?? null;
}

// The lines of a table of a downloaded BOARD (such as its top 10), for the game to show: rank,
// score and name (? when unknown), the player's own line marked with <.
function boardTable(board) {
  return board.entries.map((entry) => `${String(entry.rank).padStart(4)} ` +
    `${String(entry.score).padStart(11)} ${entry.name ?? '?'}${entry.me ? ' <' : ''}`);
}

// Uploads SCORE to LEADERBOARD with up to 64 DETAILS (numbers the board keeps beside the score),
// without a notice. FORCE replaces the player's score even by a worse one; otherwise the platform
// keeps the best. HOW as for downloadEntries ('create:descending:numeric' makes a daily board on
// its first score). Resolves, once the platform has answered, to { status, result }: courier's
// exit status (-1 if it could not be started or wrote no answer, as downloadEntries) and, on
// status 0, { changed (whether the board took
// the score), score, rank (the player's global rank now), previousRank (0 when the player had
// none) }. Throws, without starting courier, when SCORE or a detail is not a 32-bit integer
// (integerText), or there are more than 64 details (a RangeError).
async function uploadScore(score, leaderboard, force = false, details = [], how = 'find') {
  if (details.length > 64) {
    throw new RangeError(`more than 64 details: ${details.length}`);
  }
  const texts = [integerText(score), boardText(leaderboard), how, force ? 'force' : 'best',
    ...details.map(integerText)];
  // The check value covers the score, the board, how it is found, the method and every detail.
  const check = checkValue(texts.join(' '));
  const answer = await runForAnswer(['-upload', texts[0], boardElement(leaderboard),
    ...texts.slice(2, 4), check, ...texts.slice(4)]);
  let result = null;
  for (const line of answer.lines) {
    const part = line.split(' ');
    if (part[0] === 'upload') {
      result = { changed: part[1] === 'changed', score: Number(part[2]), rank: Number(part[3]),
        previousRank: Number(part[4]) };
    }
  }
  return { status: answer.status === 0 && result === null ? -1 : answer.status, result };
}

// The name of today's board (UTC), for a game with a board a day: upload to it and download it
// with how 'create:descending:numeric', and the first score of the day makes it.
function dailyBoard() {
  return `Daily_${new Date().toISOString().slice(0, 10).replaceAll('-', '')}`;
}

// Asks courier what the platform says of the achievements NAMES (none: every achievement of the
// game). Resolves, once it has ended, to { status, achievements }: courier's exit status (-1 if it
// could not be started or wrote no answer, as downloadEntries) and, on status 0, a Map from each
// name, in the answer's order, to null (a name the platform does not know) or { unlocked,
// unlockTime (Unix seconds; 0 when locked, or unlocked before the platform kept times), hidden,
// percent (the share of players who have it, 0 to 100, or null when the platform did not give
// it), title, description } (the texts with the escapes undone).
async function listAchievements(names = []) {
  const answer = await runForAnswer(['-achievements', ...names]);
  const achievements = new Map();
  for (const line of answer.lines) {
    const [kind, name] = line.split(' ', 2);
    const rest = line.slice(kind.length + name.length + 2);
    if (kind === 'achievement') {
      const [state, unlockTime, hidden, percent] = rest.split(' ');
      achievements.set(name, {
        unlocked: state === 'unlocked', unlockTime: Number(unlockTime), hidden: hidden === 'hidden',
        percent: percent === 'unknown' ? null : Number(percent), title: '', description: '',
      });
    } else if ((kind === 'title' || kind === 'description') && achievements.get(name)) {
      achievements.get(name)[kind] = unescapeName(rest);
    } else if (kind === 'unknown') {
      achievements.set(name, null);
    }
  }
  const none = answer.status === 0 && answer.lines.length === 0 && names.length > 0;
  return { status: none ? -1 : answer.status, achievements };
}

// Saves the icons of the achievements NAMES (none: every achievement of the game), as the player's
// state shows them, as PNG files in FOLDER, a folder that exists. Resolves, once courier has
// ended, to { status, icons }: courier's exit status (-1 if it could not be started or wrote no
// answer, as downloadEntries) and, on status 0 or 28, a Map from each name, in the answer's order,
// to the path of its icon's file in FOLDER, or to 'none' (it has no icon), 'pending' (the platform
// had not sent it yet: try again later), 'unwritten' (the file could not be written; status 28)
// or 'unknown' (no achievement of the game). A path always ends in .png. Run it again after an
// unlock for the unlocked picture.
async function saveIcons(folder, names = []) {
  const answer = await runForAnswer(['-icons', pathElement(folder), ...names]);
  const icons = new Map();
  for (const line of answer.lines) {
    const [kind, name, file] = line.split(' ');
    if (kind === 'icon') {
      const saved = !['none', 'pending', 'unwritten'].includes(file);
      icons.set(name, saved ? path.join(folder, file) : file);
    } else if (kind === 'unknown') {
      icons.set(name, 'unknown');
    }
  }
  const none = answer.status === 0 && answer.lines.length === 0 && names.length > 0;
  return { status: none ? -1 : answer.status, icons };
}

// The name of each exit status of courier (docs/calling-courier.md), for the game's log or to
// choose its own message; -1 is submitScore's "could not be started".
const ENDINGS = ['done', 'no-interface', 'too-few-arguments', 'no-platform-library',
  'not-initialised', 'check-refused', 'no-such-leaderboard', 'no-leaderboard-handle',
  'upload-refused', 'find-timed-out', 'upload-timed-out', 'find-failed', 'upload-failed',
  'operation-refused', 'store-refused', 'not-a-finite-number', 'stats-not-received',
  'answer-not-written', 'batch-unreadable', 'batch-line-refused', 'stored-values-rejected',
  'store-failed', 'store-not-confirmed', 'argument-refused', 'download-timed-out',
  'download-failed', 'overlay-page-unknown', 'icon-folder-unusable', 'icon-not-written',
  'out-of-memory', 'not-a-request'];

function endingName(status) {
  // 127: the system's loader could not start courier (Linux: a library it needs is missing).
  if (status === -1 || status === 127) {
    return 'not-started';
  }
  return ENDINGS[status] ?? 'unknown';
}

// One courier for the game's whole run (courier -session): requests go to it as lines and come
// back by their ids, with no process started for each. Each request returns a promise of
// { status, data }: courier's status for it (-1: courier is not running) and its data lines (what
// a verb answers for the OUT '-'). Events come as 'event' with their fields: ('stored', STATUS),
// ('achievement', NAME, CURRENT, MAX) and ('overlay', 'shown' or 'hidden'). When courier ends, or
// could not be started, every request still waiting, and every later one, resolves to -1.
class CourierSession extends EventEmitter {
  constructor() {
    super();
    this.nextId = 1;
    this.pending = new Map(); // id: { resolve, data }
    this.running = true;
    // Courier's version once it is ready, or null if it ended before.
    this.ready = new Promise((resolve) => { this.isReady = resolve; });
    // Courier's exit status once it has ended, or -1 if it could not be started.
    this.ended = new Promise((resolve) => { this.hasEnded = resolve; });
    this.courier = spawn(courierPath, ['-session'], { stdio: ['pipe', 'pipe', 'inherit'] });
    this.courier.on('error', () => this.finish(-1)); // unhandled, it would end the game
    this.courier.stdin.on('error', () => {}); // writing to a courier that has ended
    let rest = '';
    this.courier.stdout.setEncoding('utf8').on('data', (text) => {
      const lines = (rest + text).split('\n');
      rest = lines.pop();
      lines.forEach((line) => this.take(line.replace(/\r$/, '')));
    });
    this.courier.on('close', (status) => this.finish(status ?? -1));
  }

  // Sends the request ELEMENTS (a verb and its elements, as on a command line, but a path with
  // spaces between double quotes on every system; or 'store' or 'end').
  request(...elements) {
    const id = String(this.nextId++);
    return new Promise((resolve) => {
      if (!this.running) {
        resolve({ status: -1, data: [] });
        return;
      }
      this.pending.set(id, { resolve, data: [] });
      this.courier.stdin.write(`${id} ${elements.join(' ')}\n`);
    });
  }

  unlockAchievement(name) {
    return this.request('-achv', name);
  }

  // Sets the integer statistic NAME; throws as integerText, sending nothing.
  setStat(name, value) {
    return this.request('-stats', name, integerText(value));
  }

  // As readBack: resolves to { status, values }.
  async readBack(names) {
    const { status, data } = await this.request('-read', '-', ...names);
    return { status, values: status === 0 ? readValues(data) : new Map() };
  }

  showLeaderboards() {
    return this.request('-showleaderboards');
  }

  // Stores the statistics now (at a level's end: the platform wants stores "on the order of
  // minutes"); the platform's answer also comes as the event ('stored', STATUS).
  store() {
    return this.request('store');
  }

  // Ends the session: courier stores what is pending and ends. Returns this.ended.
  end() {
    this.request('end');
    this.close();
    return this.ended;
  }

  // Closes courier's input without waiting: courier stores what is pending and ends.
  close() {
    this.courier.stdin.end();
  }

  take(line) {
    const [kind, id = ''] = line.split(' ', 2);
    const text = line.slice(kind.length + id.length + 2);
    if (kind === 'ready') {
      this.isReady(id);
    } else if (kind === 'event') {
      const field = line.slice(6).split(' ');
      if (field[0] === 'stored') {
        this.emit('event', 'stored', Number(field[1]));
      } else if (field[0] === 'achievement') {
        this.emit('event', 'achievement', unescapeName(field[1]), Number(field[2]),
          Number(field[3]));
      } else {
        this.emit('event', ...field);
      }
    } else if (kind === 'data') {
      this.pending.get(id)?.data.push(text);
    } else if (kind === 'done' && this.pending.has(id)) {
      const { resolve, data } = this.pending.get(id);
      this.pending.delete(id);
      resolve({ status: /^\d+$/.test(text) ? Number(text) : -1, data });
    }
  }

  finish(status) {
    if (this.running) {
      this.running = false;
      this.pending.forEach(({ resolve }) => resolve({ status: -1, data: [] }));
      this.pending.clear();
      this.isReady(null);
      this.hasEnded(status);
    }
  }
}

module.exports = {
  checkValue, unlockAchievement, setFloatStat, integerText, submitScore, readBack, sendBatch,
  downloadEntries, playerRank, boardTable, uploadScore, dailyBoard, listAchievements, endingName,
  clearAchievement, openOverlay, saveIcons, CourierSession,
};

// The example's own command line, for trying the functions above and for the tests:
//   courier_client.js [COURIER_PATH] achv NAME
//   courier_client.js [COURIER_PATH] statf NAME VALUE
//   courier_client.js [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
//   courier_client.js [COURIER_PATH] read [NAME...]            the same, then NAME VALUE lines
//   courier_client.js [COURIER_PATH] batch [OPERATION...]      prints the status and its ending
//   courier_client.js [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]
//   courier_client.js [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force [DETAIL...]
//   courier_client.js [COURIER_PATH] clearachv NAME            prints the status and its ending
//   courier_client.js [COURIER_PATH] overlay PAGE              prints the status and its ending
//   courier_client.js [COURIER_PATH] achievements [NAME...]
//   courier_client.js [COURIER_PATH] icons FOLDER [NAME...]
//   courier_client.js [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE
//   courier_client.js [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE
//   courier_client.js daily                                    prints today's board's name
//   courier_client.js check SCORE_TEXT                         prints the check value
// SCORE is JSON (1500, but also 1.5, true or "12", as a game's value may be), or NaN, Infinity or
// -Infinity; a value submitScore refuses prints "refused: " and why, and ends with status 2. read
// prints each value as true or false (an achievement), a number, or unknown; batch takes each
// operation as one argument ("-stats NumGames 12"). entries prints the status and its ending,
// then, on status 0, the board line, one line per entry (its details joined by commas, or -, and
// its name as the hex digits of its UTF-8 bytes, or unknown), the player's rank (or none) and the
// table; upload prints the status and its ending, then the platform's answer. achievements prints
// the status and its ending, then one line per name: unknown, or its state, unlock time, hidden or
// visible, the share with two decimals (or unknown), and the title and the description as the hex
// digits of their UTF-8 bytes (- when empty); icons prints the status and its ending, then one
// line per name: its icon file's path, or none, pending, unwritten or unknown. session runs one
// session as a game's run has it: unlocks ACHIEVEMENT, sets STATISTIC to VALUE, stores, reads
// both back, shows the leaderboards and ends, printing "ready" (or "not ready"), each request and
// its status and ending, the events that came before its reply, the values read (as read prints
// them) and last "ended" and courier's exit status and its ending; session-closed unlocks and
// sets, then closes courier's input without "end" and waits for courier to end. FIRST, LAST,
// DETAIL and VALUE are JSON as SCORE is. COURIER_PATH defaults to courier.exe
// (courier outside Windows) beside the Node executable. The environment variable
// COURIER_SCORE_CHECK_SECRET replaces the development secret, so that the tests can match a
// courier built with another one; a game has its secret built in and reads no environment.
// A number of the example's command line as a game may hold it: JSON (1500, 1.5, true, "12"), or
// NaN, Infinity or -Infinity.
function literal(text) {
  return ['NaN', 'Infinity', '-Infinity'].includes(text) ? Number(text) : JSON.parse(text);
}

// The session subcommands of main(): one session as a game's run has it.
async function runSession(whole, achievement, statistic, value) {
  let number;
  try {
    number = literal(value);
    integerText(number);
  } catch (refusal) {
    console.log(`refused: ${refusal.message}`);
    return 2;
  }
  const session = new CourierSession();
  const events = [];
  session.on('event', (...event) => events.push(event));
  const showEvents = () => {
    events.splice(0).forEach((event) => console.log(`event ${event.join(' ')}`));
  };
  const show = async (what, reply) => {
    const answer = await reply;
    console.log(`${what}: ${answer.status} ${endingName(answer.status)}`);
    showEvents();
    return answer;
  };
  console.log((await session.ready) === null ? 'not ready' : 'ready');
  await show(`-achv ${achievement}`, session.unlockAchievement(achievement));
  await show(`-stats ${statistic} ${number}`, session.setStat(statistic, number));
  if (whole) {
    await show('store', session.store());
    const { values } = await show(`-read - ${achievement} ${statistic}`,
      session.readBack([achievement, statistic]));
    for (const name of [achievement, statistic]) {
      const found = values.has(name) ? values.get(name) : 'missing';
      console.log(`${name} ${found === null ? 'unknown' : found}`);
    }
    await show('-showleaderboards', session.showLeaderboards());
    session.end();
  } else {
    session.close();
  }
  let timer;
  const status = await Promise.race([session.ended,
    new Promise((resolve) => { timer = setTimeout(resolve, 10000, null); })]);
  clearTimeout(timer);
  if (status === null) {
    console.log('still running');
    return 1;
  }
  showEvents();
  console.log(`ended ${status} ${endingName(status)}`);
  return status === 0 ? 0 : 1;
}

async function main(args) {
  if (args.length > 0 && !['achv', 'statf', 'score', 'read', 'batch', 'entries', 'upload',
    'clearachv', 'overlay', 'achievements', 'icons', 'session', 'session-closed', 'daily',
    'check'].includes(args[0])) {
    courierPath = args.shift();
  }
  secret = process.env.COURIER_SCORE_CHECK_SECRET ?? secret;
  if (args.length === 2 && args[0] === 'achv') {
    return unlockAchievement(args[1]) ? 0 : 1;
  }
  if (args.length === 3 && args[0] === 'statf') {
    return setFloatStat(args[1], Number(args[2])) ? 0 : 1;
  }
  if (args.length === 3 && args[0] === 'score') {
    let status;
    try {
      status = await submitScore(literal(args[1]), args[2]);
    } catch (refusal) {
      console.log(`refused: ${refusal.message}`);
      return 2;
    }
    console.log(`${status} ${endingName(status)}`);
    return status === 0 ? 0 : 1;
  }
  if ((args.length === 4 || args.length === 6) && args[0] === 'entries') {
    let answer;
    try {
      const [first, last] = args.slice(4).map(literal);
      answer = await downloadEntries(args[1], args[3], first, last, args[2]);
    } catch (refusal) {
      console.log(`refused: ${refusal.message}`);
      return 2;
    }
    const { status, board } = answer;
    console.log(`${status} ${endingName(status)}`);
    if (board !== null) {
      console.log(`board ${board.count} ${board.sort} ${board.display}`);
      for (const entry of board.entries) {
        const name = entry.name === null ? 'unknown'
          : `name ${Buffer.from(entry.name).toString('hex')}`;
        console.log(`entry ${entry.rank} ${entry.score} ${entry.steamId} ` +
          `${entry.me ? 'me' : 'other'} ${entry.details.join(',') || '-'} ${name}`);
      }
      console.log(`rank ${playerRank(board) ?? 'none'}`);
      for (const line of boardTable(board)) {
        console.log(line);
      }
    }
    return status === 0 ? 0 : 1;
  }
  if (args.length >= 5 && args[0] === 'upload' && ['best', 'force'].includes(args[4])) {
    let answer;
    try {
      answer = await uploadScore(literal(args[1]), args[2], args[4] === 'force',
        args.slice(5).map(literal), args[3]);
    } catch (refusal) {
      console.log(`refused: ${refusal.message}`);
      return 2;
    }
    const { status, result } = answer;
    console.log(`${status} ${endingName(status)}`);
    if (result !== null) {
      console.log(`upload ${result.changed ? 'changed' : 'unchanged'} ${result.score} ` +
        `${result.rank} ${result.previousRank}`);
    }
    return status === 0 ? 0 : 1;
  }
  if (args.length === 2 && ['clearachv', 'overlay'].includes(args[0])) {
    const status = await (args[0] === 'clearachv' ? clearAchievement : openOverlay)(args[1]);
    console.log(`${status} ${endingName(status)}`);
    return status === 0 ? 0 : 1;
  }
  if (args.length > 0 && args[0] === 'achievements') {
    const { status, achievements } = await listAchievements(args.slice(1));
    console.log(`${status} ${endingName(status)}`);
    const hex = (text) => Buffer.from(text).toString('hex') || '-';
    for (const [name, found] of achievements) {
      console.log(found === null ? `${name} unknown`
        : `${name} ${found.unlocked ? 'unlocked' : 'locked'} ${found.unlockTime} ` +
          `${found.hidden ? 'hidden' : 'visible'} ` +
          `${found.percent === null ? 'unknown' : found.percent.toFixed(2)} ` +
          `${hex(found.title)} ${hex(found.description)}`);
    }
    return status === 0 ? 0 : 1;
  }
  if (args.length >= 2 && args[0] === 'icons') {
    const { status, icons } = await saveIcons(args[1], args.slice(2));
    console.log(`${status} ${endingName(status)}`);
    for (const [name, outcome] of icons) {
      console.log(`${name} ${outcome}`);
    }
    return status === 0 ? 0 : 1;
  }
  if (args.length === 4 && ['session', 'session-closed'].includes(args[0])) {
    return runSession(args[0] === 'session', ...args.slice(1));
  }
  if (args.length === 1 && args[0] === 'daily') {
    console.log(dailyBoard());
    return 0;
  }
  if (args.length > 0 && args[0] === 'read') {
    const { status, values } = await readBack(args.slice(1));
    console.log(`${status} ${endingName(status)}`);
    for (const name of args.length > 1 ? args.slice(1) : values.keys()) {
      const value = values.has(name) ? values.get(name) : 'missing';
      console.log(`${name} ${value === null ? 'unknown' : value}`);
    }
    return status === 0 ? 0 : 1;
  }
  if (args.length > 0 && args[0] === 'batch') {
    const status = await sendBatch(args.slice(1));
    console.log(`${status} ${endingName(status)}`);
    return status === 0 ? 0 : 1;
  }
  if (args.length === 2 && args[0] === 'check') {
    console.log(checkValue(args[1]));
    return 0;
  }
  console.error('usage: courier_client.js [COURIER_PATH] achv NAME\n' +
    '       courier_client.js [COURIER_PATH] statf NAME VALUE\n' +
    '       courier_client.js [COURIER_PATH] score SCORE LEADERBOARD\n' +
    '       courier_client.js [COURIER_PATH] read [NAME...]\n' +
    '       courier_client.js [COURIER_PATH] batch [OPERATION...]\n' +
    '       courier_client.js [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]\n' +
    '       courier_client.js [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force ' +
    '[DETAIL...]\n' +
    '       courier_client.js [COURIER_PATH] clearachv NAME\n' +
    '       courier_client.js [COURIER_PATH] overlay PAGE\n' +
    '       courier_client.js [COURIER_PATH] achievements [NAME...]\n' +
    '       courier_client.js [COURIER_PATH] icons FOLDER [NAME...]\n' +
    '       courier_client.js [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE\n' +
    '       courier_client.js [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE\n' +
    '       courier_client.js daily\n' +
    '       courier_client.js check SCORE_TEXT');
  return 2;
}

if (require.main === module) {
  main(process.argv.slice(2)).then((status) => { process.exitCode = status; });
}
