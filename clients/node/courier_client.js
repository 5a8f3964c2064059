'use strict';
// courier's client for a game on Node.js, Electron (main process) or NW.js: a package the game
// installs (npm install courier-client-1.6.0.tgz) and requires.
//
//   const { Courier, endingName } = require('courier-client');
//   const courier = new Courier({ secret: 'the release secret' }); // courier beside the game
//   const status = await courier.submitScore(1500, 'Highscores');   // the game's loop runs on
//   const blocked = courier.submitScoreSync(1500, 'Highscores');    // waits, the loop stopped
//
// Every verb is a method of Courier that starts courier and returns at once a Promise of its
// result, and has a twin NAMESync that takes the same arguments and waits for courier (it stops
// the event loop: for a tool or a quitting game, not for the game's frames). A status is
// courier's exit status (endingName names it), or -1 when courier could not be started. Numbers
// a verb would misread are refused before courier is started (integerText), by both forms: the
// Promise form throws at the call. courier.session() keeps one courier for the game's whole run.
// Run this file without arguments for its command line, which the tests use.

const { spawn, spawnSync } = require('child_process');
const crypto = require('crypto');
const { EventEmitter } = require('events');
const fs = require('fs');
const os = require('os');
const path = require('path');

// The development build's secret (COURIER_SCORE_CHECK_SECRET). A game passes the one of its
// release courier.exe, set when it is built or by courier-configure.
const DEV_SECRET = 'dev-secret12';

// The name of each exit status of courier (docs/exit-statuses.md), indexed by the status.
const ENDINGS = ['done', 'no-interface', 'too-few-arguments', 'no-platform-library',
  'not-initialised', 'check-refused', 'no-such-leaderboard', 'no-leaderboard-handle',
  'upload-refused', 'find-timed-out', 'upload-timed-out', 'find-failed', 'upload-failed',
  'operation-refused', 'store-refused', 'not-a-finite-number', 'stats-not-received',
  'answer-not-written', 'batch-unreadable', 'batch-line-refused', 'stored-values-rejected',
  'store-failed', 'store-not-confirmed', 'argument-refused', 'download-timed-out',
  'download-failed', 'overlay-page-unknown', 'icon-folder-unusable', 'icon-not-written',
  'out-of-memory', 'not-a-request', 'global-stats-not-received', 'players-not-counted',
  'user-stats-not-received'];

// The name of STATUS for the game's log or its own message: ENDINGS', 'not-started' for -1
// (courier could not be started) and 127 (Linux: the loader refused it), else 'unknown'.
function endingName(status) {
  if (status === -1 || status === 127) {
    return 'not-started';
  }
  return ENDINGS[status] ?? 'unknown';
}

// Where new Courier() looks for courier.exe (courier outside Windows): beside the game's
// executable when the game is packaged (a packaged Electron app, NW.js, whose process.execPath
// is the game, or a packager that sets process.pkg), else beside the game's main script
// (require.main; also for an Electron app started as "electron .", process.defaultApp), else in
// the working directory. Never beside the node executable of a game run as a script.
function defaultPath() {
  const program = process.platform === 'win32' ? 'courier.exe' : 'courier';
  const electron = process.versions.electron !== undefined && !process.defaultApp;
  const packaged = process.pkg !== undefined || electron || process.versions.nw !== undefined;
  if (packaged) {
    return path.join(path.dirname(process.execPath), program);
  }
  const script = require.main?.filename;
  return path.join(script ? path.dirname(script) : process.cwd(), program);
}

// The MD5 digest of TEXT followed by SECRET, as 32 lower-case hex digits.
function checkValue(text, secret = DEV_SECRET) {
  return crypto.createHash('md5').update(text + secret).digest('hex');
}

// VALUE as courier's integer arguments take it (a score, a detail, -stats' value, -indicate's
// CURRENT and MAX, a range bound): the decimal text of a 32-bit integer. Throws a TypeError for a
// value that is not a number, and a RangeError for one that is not an integer from -2147483648 to
// 2147483647 (1.5, NaN, 2 ** 40): courier would read 1.5 as 1 and clamp 2 ** 40.
function integerText(value) {
  if (typeof value !== 'number') {
    throw new TypeError(`not a number: ${String(value)}`);
  }
  if (!Number.isInteger(value) || value < -2147483648 || value > 2147483647) {
    throw new RangeError(`not a 32-bit integer: ${value}`);
  }
  return String(value);
}

// STEAMID (a player's id: a BigInt, a Number that is a safe integer, or a string of decimal
// digits) as courier takes it: its decimal text. Throws a TypeError for any other value and a
// RangeError for one outside 1 to 18446744073709551615 (0 is no player); an id beyond
// Number.MAX_SAFE_INTEGER is a BigInt or a string, as no Number holds it exactly.
function steamIdText(steamId) {
  let id;
  if (typeof steamId === 'bigint') {
    id = steamId;
  } else if (typeof steamId === 'number' && Number.isSafeInteger(steamId)) {
    id = BigInt(steamId);
  } else if (typeof steamId === 'string' && /^[0-9]{1,20}$/.test(steamId)) {
    id = BigInt(steamId);
  } else {
    throw new TypeError(`not a player id: ${String(steamId)}`);
  }
  if (id < 1n || id > 18446744073709551615n) {
    throw new RangeError(`not a player id: ${String(steamId)}`);
  }
  return id.toString();
}

// The texts of STEAMIDS, from LEAST to 100 of them (courier refuses more).
function steamIdTexts(steamIds, least) {
  const texts = steamIds.map(steamIdText);
  if (texts.length < least || texts.length > 100) {
    throw new RangeError(`${texts.length} player ids: ${least} to 100 are taken`);
  }
  return texts;
}

// The sizes of an avatar: 32x32, 64x64 and 184x184 pixels.
const AVATAR_SIZES = ['small', 'medium', 'large'];

// FILE as a path element of a command line (-read, -batch, OUT, FOLDER): between double quotes
// when it holds a space. On Windows Node quotes an element holding a space itself (quotes of ours
// would reach courier doubled); elsewhere courier joins its arguments with single spaces, so the
// quotes go into the element.
function pathElement(file) {
  return process.platform === 'win32' || !file.includes(' ') ? file : `"${file}"`;
}

// LEADERBOARD as a command line's element of -entries and -upload: quoted as a path.
function boardElement(leaderboard) {
  return pathElement(leaderboard);
}

// TEXT as courier reads a path or a board name on every system (and in a session's request):
// between double quotes when it holds a space. An upload's check value covers the name so.
function quoted(text) {
  return text.includes(' ') ? `"${text}"` : text;
}

// A text as courier's answers write it: \\ for a backslash, \xNN for another byte.
function unescapeName(escaped) {
  return escaped.replace(/\\(\\|x[0-9a-f]{2})/g,
    (_, code) => (code === '\\' ? '\\' : String.fromCharCode(parseInt(code.slice(1), 16))));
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

// The Map of readUser from the LINES of -readuser's answer.
function userValues(lines) {
  const values = new Map();
  for (const line of lines) {
    const [kind, name, state, time] = line.split(' ');
    if (kind === 'achievement') {
      values.set(name, { unlocked: state === 'unlocked', unlockTime: Number(time) });
    } else {
      readValues([line]).forEach((value, key) => values.set(key, value));
    }
  }
  return values;
}

// A total or a day of -globalstats' answer: a BigInt (an int statistic's 64 bits), or a Number.
function globalNumber(kind, text) {
  return kind === 'int' ? BigInt(text) : Number(text.replace('inf', 'Infinity'));
}

// The Map of readGlobalStats from the LINES of -globalstats' answer.
function globalStats(lines) {
  const stats = new Map();
  for (const line of lines) {
    const part = line.split(' ');
    if (part[0] === 'int' || part[0] === 'float') {
      stats.set(part[1], { total: globalNumber(part[0], part[2]), history: [] });
    } else if (part[0] === 'history' && stats.get(part[1])) {
      const stat = stats.get(part[1]);
      const kind = typeof stat.total === 'bigint' ? 'int' : 'float';
      stat.history = part.slice(3).map((day) => globalNumber(kind, day));
    } else if (part[0] === 'unknown') {
      stats.set(part[1], null);
    }
  }
  return stats;
}

// The array of saveAvatars from the LINES of -avatars' answer.
function parseAvatars(folder, lines) {
  const avatars = [];
  for (const line of lines) {
    const [kind, id, file] = line.split(' ');
    if (kind === 'avatar' && file !== undefined) {
      const saved = !['none', 'pending', 'unwritten'].includes(file);
      avatars.push({ steamId: BigInt(id), outcome: saved ? path.join(folder, file) : file });
    }
  }
  return avatars;
}

// The count of countPlayers from the LINES of -players' answer, or null.
function parsePlayers(lines) {
  const found = lines.filter((line) => line.startsWith('players '));
  return found.length > 0 ? Number(found[found.length - 1].slice(8)) : null;
}

// The number of DAYS of readGlobalStats, 0 to 60, and NAMES, at least one: -globalstats' elements.
function globalElements(days, names) {
  if (typeof days !== 'number') {
    throw new TypeError(`not a number of days: ${String(days)}`);
  }
  if (!Number.isInteger(days) || days < 0 || days > 60) {
    throw new RangeError(`not 0 to 60 days: ${days}`);
  }
  if (names.length === 0) {
    throw new RangeError('no statistic named');
  }
  return [String(days), ...names];
}

// SIZE of saveAvatars, checked.
function avatarSize(size) {
  if (!AVATAR_SIZES.includes(size)) {
    throw new RangeError(`not an avatar size: ${String(size)}`);
  }
  return size;
}

// The board of downloadEntries from the LINES of -entries' answer, or null.
function parseBoard(lines) {
  let board = null;
  for (const line of lines) {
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
  return board;
}

// The result of uploadScore from the LINES of -upload's answer, or null.
function parseUpload(lines) {
  let result = null;
  for (const line of lines) {
    const part = line.split(' ');
    if (part[0] === 'upload') {
      result = { changed: part[1] === 'changed', score: Number(part[2]), rank: Number(part[3]),
        previousRank: Number(part[4]) };
    }
  }
  return result;
}

// The Map of listAchievements from the LINES of -achievements' answer.
function parseAchievements(lines) {
  const achievements = new Map();
  for (const line of lines) {
    const [kind, name = ''] = line.split(' ', 2);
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
  return achievements;
}

// The Map of saveIcons from the LINES of -icons' answer.
function parseIcons(folder, lines) {
  const icons = new Map();
  for (const line of lines) {
    const [kind, name, file] = line.split(' ');
    if (kind === 'icon') {
      const saved = !['none', 'pending', 'unwritten'].includes(file);
      icons.set(name, saved ? path.join(folder, file) : file);
    } else if (kind === 'unknown') {
      icons.set(name, 'unknown');
    }
  }
  return icons;
}

// PARSE(lines) as a run's parse, giving { status, [key]: ... }: status 0 without an answer (a
// courier older than 1.3.0 ends with 0 and writes none; NAMED false: none asked for is an empty
// answer) is -1.
function answered(key, parse, named = true) {
  return (status, lines) => ({
    status: status === 0 && lines.length === 0 && named ? -1 : status, [key]: parse(lines),
  });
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

// The name of today's board (UTC), for a game with a board a day: upload to it and download it
// with how 'create:descending:numeric', and the first score of the day makes it.
function dailyBoard() {
  return `Daily_${new Date().toISOString().slice(0, 10).replaceAll('-', '')}`;
}

// Each verb: the method's name and what it starts courier with, from the method's arguments:
// { args, parse(status, lines) (the status alone without it), answer (an answer file's path
// element goes after the verb), batch (a batch file's text) }.
const VERBS = {
  // Unlocks the achievement NAME: the status (13: no such achievement).
  unlockAchievement: (courier, name) => ({ args: ['-achv', name] }),
  // Sets the integer statistic NAME to VALUE (integerText): the status.
  setStat: (courier, name, value) => ({ args: ['-stats', name, integerText(value)] }),
  // Sets the float statistic NAME to VALUE; String() writes it as courier reads it, whatever the
  // player's locale: the status (15: not a finite number).
  setFloatStat: (courier, name, value) => ({ args: ['-statf', name, String(value)] }),
  // Resets all statistics and achievements of the player (-clear): the status.
  clearAll: () => ({ args: ['-clear'] }),
  // Shows the progress CURRENT of MAXIMUM towards the achievement NAME: the status.
  indicateProgress: (courier, name, current, maximum) => ({
    args: ['-indicate', name, integerText(current), integerText(maximum)],
  }),
  // Submits SCORE to LEADERBOARD (keep-best); with notices on, courier ends once the player has
  // closed its notice: the status.
  submitScore: (courier, score, leaderboard) => {
    const text = integerText(score);
    return { args: ['-score', text, leaderboard, checkValue(text, courier.secret)] };
  },
  // Opens the configured leaderboards page in the overlay: the status.
  showLeaderboards: () => ({ args: ['-showleaderboards'] }),
  // Reads the player's achievements and statistics NAMES (none: every achievement): { status,
  // values }, on status 0 a Map from each name to true or false (an achievement unlocked or
  // not), a number (a statistic) or null (a name the platform does not know).
  readBack: (courier, names = []) => ({
    args: ['-read', ...names], answer: true,
    parse: (status, lines) => ({ status, values: status === 0 ? readValues(lines) : new Map() }),
  }),
  // Resets the player's statistics and keeps the achievements (-resetstats; in a batch, the
  // line '-resetstats'): the status.
  resetStats: () => ({ args: ['-resetstats'] }),
  // Carries out OPERATIONS (lines such as '-achv ACH_WIN_ONE_GAME' or
  // '-stats NumGames ' + integerText(games)) in one run, in order, with one store at the end:
  // the status.
  sendBatch: (courier, operations) => ({
    args: ['-batch'], batch: operations.map((operation) => operation + '\n').join(''),
  }),
  // Downloads entries of LEADERBOARD. KIND 'global' with FIRST and LAST (ranks 1 and 10 for a
  // top 10), 'around' with FIRST and LAST (-4 and 5: four entries before the player's, five
  // after it), or 'friends' (no numbers). HOW is 'find' (the board must exist) or
  // 'create:SORT:DISPLAY' (made when the game has none of that name, such as a daily board:
  // 'create:descending:numeric'). { status, board }: on status 0 { count, sort, display,
  // entries }, the entries in the platform's order, each { rank, score, steamId (a BigInt), me
  // (the player's own), details (numbers), name (null when the platform did not know it in
  // time) }; else null.
  downloadEntries: (courier, leaderboard, kind, first, last, how = 'find') => ({
    args: ['-entries', boardElement(leaderboard), how, kind,
      ...(kind === 'friends' ? [] : [integerText(first), integerText(last)])],
    answer: true, parse: answered('board', parseBoard),
  }),
  // Uploads SCORE to LEADERBOARD with up to 64 DETAILS (numbers kept beside the score), without
  // a notice. FORCE replaces the player's score even by a worse one; otherwise the platform
  // keeps the best. HOW as for downloadEntries. { status, result }: on status 0 { changed
  // (whether the board took the score), score, rank (the player's global rank now), previousRank
  // (0 when the player had none) }; else null. Throws a RangeError for more than 64 details.
  uploadScore: (courier, score, leaderboard, force = false, details = [], how = 'find') => {
    if (details.length > 64) {
      throw new RangeError(`more than 64 details: ${details.length}`);
    }
    const texts = [integerText(score), quoted(leaderboard), how, force ? 'force' : 'best',
      ...details.map(integerText)];
    // The check value covers the score, the board, how it is found, the method and every detail.
    const check = checkValue(texts.join(' '), courier.secret);
    return {
      args: ['-upload', texts[0], boardElement(leaderboard), ...texts.slice(2, 4), check,
        ...texts.slice(4)],
      answer: true, parse: answered('result', parseUpload),
    };
  },
  // Downloads the entries of the players STEAMIDS (1 to 100, steamIdText) on LEADERBOARD:
  // { status, board } as downloadEntries (a player without an entry has none). HOW as there.
  downloadUserEntries: (courier, leaderboard, steamIds, how = 'find') => ({
    args: ['-entries', boardElement(leaderboard), how, 'users', ...steamIdTexts(steamIds, 1)],
    answer: true, parse: answered('board', parseBoard),
  }),
  // The number of players in the game now: { status, count }, on status 0 a number; else null
  // (32: the platform did not count them).
  countPlayers: () => ({
    args: ['-players'], answer: true, parse: answered('count', parsePlayers),
  }),
  // The totals over every player of the statistics NAMES (at least one), and when DAYS (0 to 60)
  // is not 0, their totals of up to DAYS last days: { status, stats }, on status 0 a Map from each
  // name to null (no global statistic of that name) or { total, history } (an int statistic's as
  // BigInts, a float one's as Numbers; the days the platform has, today first); else an empty
  // Map (31: the platform did not send them).
  readGlobalStats: (courier, days, names) => ({
    args: ['-globalstats', ...globalElements(days, names)], answer: true,
    parse: (status, lines) => ({ status, stats: status === 0 ? globalStats(lines) : new Map() }),
  }),
  // Reads another player's achievements and statistics NAMES (none: every achievement of the
  // game), as readBack reads the player's own: { status, values }, on status 0 a Map from each
  // name to { unlocked, unlockTime } (Unix seconds, 0 when locked: an achievement), a number (a
  // statistic; a name that is both gives its statistic's value) or null (a name the platform does
  // not know); else an empty Map (33: not sent, as for a player who keeps them private).
  readUser: (courier, steamId, names = []) => ({
    args: ['-readuser', steamIdText(steamId), ...names], answer: true,
    parse: (status, lines) => ({ status, values: status === 0 ? userValues(lines) : new Map() }),
  }),
  // Saves the avatars of the players STEAMIDS (up to 100, steamIdText; none: the player's own) at
  // SIZE ('small', 'medium' or 'large') as PNG files in FOLDER, a folder that exists:
  // { status, avatars }, on status 0 or 28 (a file not written) one { steamId (a BigInt),
  // outcome } per id asked for, in order, the outcome the path of its file, or 'none' (no
  // avatar), 'pending' (not loaded in time: try again later) or 'unwritten'; else [].
  saveAvatars: (courier, folder, size, steamIds = []) => ({
    args: ['-avatars', pathElement(folder), avatarSize(size), ...steamIdTexts(steamIds, 0)],
    answer: true, parse: answered('avatars', (lines) => parseAvatars(folder, lines)),
  }),
  // Takes the achievement NAME back (meant for testing): the status (13: no such achievement).
  clearAchievement: (courier, name) => ({ args: ['-clearachv', name] }),
  // Opens the overlay at PAGE: 'Friends', 'Community', 'Players', 'Settings',
  // 'OfficialGameGroup', 'Stats' or 'Achievements': the status (26: a page it does not name).
  openOverlay: (courier, page) => ({ args: ['-overlay', page] }),
  // What the platform says of the achievements NAMES (none: every achievement of the game):
  // { status, achievements }, on status 0 a Map from each name, in the answer's order, to null (a
  // name the platform does not know) or { unlocked, unlockTime (Unix seconds; 0 when locked or
  // unknown), hidden, percent (the share of players who have it, 0 to 100, or null), title,
  // description }.
  listAchievements: (courier, names = []) => ({
    args: ['-achievements', ...names], answer: true,
    parse: answered('achievements', parseAchievements, names.length > 0),
  }),
  // Saves the icons of the achievements NAMES (none: every one), as the player's state shows
  // them, as PNG files in FOLDER, a folder that exists: { status, icons }, on status 0 or 28 (a
  // file not written) a Map from each name to the path of its file, or 'none' (no icon),
  // 'pending' (not sent yet: try again later), 'unwritten' or 'unknown' (no such achievement).
  saveIcons: (courier, folder, names = []) => ({
    args: ['-icons', pathElement(folder), ...names], answer: true,
    parse: answered('icons', (lines) => parseIcons(folder, lines), names.length > 0),
  }),
};

// The temporary files of RUN (an answer, a batch) and its command line.
function prepare(run) {
  const args = [...run.args];
  const folder = run.answer || run.batch !== undefined
    ? fs.mkdtempSync(path.join(os.tmpdir(), 'courier-')) : null;
  if (run.batch !== undefined) {
    fs.writeFileSync(path.join(folder, 'batch.txt'), run.batch);
    args.push(pathElement(path.join(folder, 'batch.txt')));
  }
  if (run.answer) {
    args.splice(1, 0, pathElement(path.join(folder, 'answer.txt')));
  }
  return { folder, args };
}

// RUN's result once courier has ended with STATUS; removes its files.
function conclude(run, folder, status) {
  let lines = [];
  // 28 (-icons, -avatars: a file not written) comes with the whole answer too.
  if (run.answer && (status === 0 || status === 28)) {
    try {
      lines = fs.readFileSync(path.join(folder, 'answer.txt'), 'utf8').split('\n').slice(0, -1);
    } catch {
      lines = [];
    }
  }
  if (folder !== null) {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  return run.parse ? run.parse(status, lines) : status;
}

// courier at options.path (defaultPath() by default), its scores checked with options.secret
// (the one of the game's release courier.exe; DEV_SECRET is the development build's). Runs
// that are not awaited may reach the platform in another order than they were started in: when
// order matters, await each, or send the operations in one batch.
class Courier {
  constructor({ path: courierPath = defaultPath(), secret = DEV_SECRET } = {}) {
    this.path = courierPath;
    this.secret = secret;
  }

  // A CourierSession with this courier: one courier for the game's whole run.
  session() {
    return new CourierSession({ path: this.path });
  }

  // Starts courier for RUN: a Promise of its result.
  start(run) {
    const { folder, args } = prepare(run);
    return new Promise((resolve) => {
      // Detached: on Windows, Node ends the children that are not when the game ends.
      const courier = spawn(this.path, args, { detached: true, stdio: 'ignore' });
      let done = false;
      const end = (status) => {
        if (!done) {
          done = true;
          resolve(conclude(run, folder, status));
        }
      };
      courier.on('error', () => end(-1)); // unhandled, a missing courier.exe would end the game
      courier.on('exit', (status) => end(status ?? -1));
    });
  }

  // Runs courier for RUN and waits for it: its result.
  runSync(run) {
    const { folder, args } = prepare(run);
    const courier = spawnSync(this.path, args, { stdio: 'ignore' });
    return conclude(run, folder, courier.error || courier.status === null ? -1 : courier.status);
  }
}

for (const [name, plan] of Object.entries(VERBS)) {
  Courier.prototype[name] = function (...args) {
    return this.start(plan(this, ...args));
  };
  Courier.prototype[`${name}Sync`] = function (...args) {
    return this.runSync(plan(this, ...args));
  };
}

// One courier for the game's whole run (courier -session): requests go to it as lines and come
// back by their ids, with no process started for each. Each request returns a promise of
// { status, data }: courier's status for it (-1: courier is not running) and its data lines (what
// a verb answers for the OUT '-'). Events come as 'event' with their fields: ('stored', STATUS),
// ('achievement', NAME, CURRENT, MAX) and ('overlay', 'shown' or 'hidden'). When courier ends, or
// could not be started, every request still waiting, and every later one, resolves to -1.
// options.path is courier's (defaultPath() by default; Courier's session() passes its own).
class CourierSession extends EventEmitter {
  constructor({ path: courierPath = defaultPath() } = {}) {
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

  // The request of VERB (the OUT '-' after it) and ELEMENTS: resolves to PARSE(status, data).
  async parsed(parse, verb, ...elements) {
    const { status, data } = await this.request(verb, '-', ...elements);
    return parse(status, data);
  }

  resetStats() {
    return this.request('-resetstats');
  }

  // As downloadUserEntries: resolves to { status, board }.
  downloadUserEntries(leaderboard, steamIds, how = 'find') {
    return this.parsed(answered('board', parseBoard), '-entries', quoted(leaderboard), how,
      'users', ...steamIdTexts(steamIds, 1));
  }

  // As countPlayers: resolves to { status, count }.
  countPlayers() {
    return this.parsed(answered('count', parsePlayers), '-players');
  }

  // As readGlobalStats: resolves to { status, stats }.
  readGlobalStats(days, names) {
    const run = VERBS.readGlobalStats(null, days, names);
    return this.parsed(run.parse, ...run.args);
  }

  // As readUser: resolves to { status, values }.
  readUser(steamId, names = []) {
    const run = VERBS.readUser(null, steamId, names);
    return this.parsed(run.parse, ...run.args);
  }

  // As saveAvatars: resolves to { status, avatars }.
  saveAvatars(folder, size, steamIds = []) {
    const run = VERBS.saveAvatars(null, folder, size, steamIds);
    return this.parsed(run.parse, run.args[0], quoted(folder), ...run.args.slice(2));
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

// A number of the command line as a game may hold it: JSON (1500, 1.5, true, "12"), or
// NaN, Infinity or -Infinity.
function literal(text) {
  return ['NaN', 'Infinity', '-Infinity'].includes(text) ? Number(text) : JSON.parse(text);
}

// The session subcommands of main(): one session as a game's run has it.
async function runSession(courier, whole, achievement, statistic, value) {
  let number;
  try {
    number = literal(value);
    integerText(number);
  } catch (refusal) {
    console.log(`refused: ${refusal.message}`);
    return 2;
  }
  const session = courier.session();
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

const COMMANDS = ['achv', 'statf', 'score', 'read', 'batch', 'entries', 'upload', 'clearachv',
  'overlay', 'stats', 'indicate', 'clear', 'showleaderboards', 'achievements', 'icons', 'session',
  'session-closed', 'daily', 'check', 'avatars', 'players', 'resetstats', 'globalstats',
  'readuser', 'session-others'];
// The commands that print courier's status alone: the method, how many arguments it takes and
// how many of them, last, are numbers.
const STATUS_COMMANDS = {
  clearachv: ['clearAchievement', 1, 0], overlay: ['openOverlay', 1, 0], stats: ['setStat', 2, 1],
  indicate: ['indicateProgress', 3, 2], clear: ['clearAll', 0, 0],
  showleaderboards: ['showLeaderboards', 0, 0], resetstats: ['resetStats', 0, 0],
};

function shown(status) {
  console.log(`${status} ${endingName(status)}`);
  return status === 0 ? 0 : 1;
}

function shownBoard({ status, board }) {
  console.log(`${status} ${endingName(status)}`);
  if (board !== null) {
    console.log(`board ${board.count} ${board.sort} ${board.display}`);
    for (const entry of board.entries) {
      const shownName = entry.name === null ? 'unknown'
        : `name ${Buffer.from(entry.name).toString('hex')}`;
      console.log(`entry ${entry.rank} ${entry.score} ${entry.steamId} ` +
        `${entry.me ? 'me' : 'other'} ${entry.details.join(',') || '-'} ${shownName}`);
    }
    console.log(`rank ${playerRank(board) ?? 'none'}`);
    for (const line of boardTable(board)) {
      console.log(line);
    }
  }
  return status === 0 ? 0 : 1;
}

function showPlayers({ status, count }) {
  console.log(`${status} ${endingName(status)}`);
  if (count !== null) {
    console.log(`players ${count}`);
  }
  return status === 0 ? 0 : 1;
}

function showGlobalStats({ status, stats }, names) {
  console.log(`${status} ${endingName(status)}`);
  for (const name of status === 0 ? names : []) {
    const found = stats.has(name) ? stats.get(name) : 'missing';
    if (found === null || found === 'missing') {
      console.log(`${name} ${found ?? 'unknown'}`);
    } else {
      console.log(`${name} ${typeof found.total === 'bigint' ? 'int' : 'float'} ${found.total} ` +
        `${found.history.join(',') || '-'}`);
    }
  }
  return status === 0 ? 0 : 1;
}

function showUserValues({ status, values }, names) {
  console.log(`${status} ${endingName(status)}`);
  for (const name of names.length > 0 ? names : values.keys()) {
    let found = values.has(name) ? values.get(name) : 'missing';
    if (found !== null && typeof found === 'object') {
      found = `${found.unlocked ? 'unlocked' : 'locked'} ${found.unlockTime}`;
    }
    console.log(`${name} ${found === null ? 'unknown' : found}`);
  }
  return status === 0 ? 0 : 1;
}

// The session-others subcommand of main(): other players' answers in one session.
async function runOthersSession(courier, steamId, leaderboard, days, statistic) {
  const session = courier.session();
  console.log((await session.ready) === null ? 'not ready' : 'ready');
  showPlayers(await session.countPlayers());
  shownBoard(await session.downloadUserEntries(leaderboard, [steamId]));
  showGlobalStats(await session.readGlobalStats(days, [statistic]), [statistic]);
  showUserValues(await session.readUser(steamId, [statistic]), [statistic]);
  session.end();
  const status = await session.ended;
  console.log(`ended ${status} ${endingName(status)}`);
  return status === 0 ? 0 : 1;
}

// The module's own command line, for trying it and for the tests (main(process.argv.slice(2))
// resolves to the exit status):
//   courier_client.js [COURIER_PATH] achv NAME        starts courier, ends without waiting for it
//   courier_client.js [COURIER_PATH] statf NAME VALUE  the same
//   courier_client.js [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
//   courier_client.js [COURIER_PATH] read [NAME...]            the same, then NAME VALUE lines
//   courier_client.js [COURIER_PATH] batch [OPERATION...]      prints the status and its ending
//   courier_client.js [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]
//   courier_client.js [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force [DETAIL...]
//   courier_client.js [COURIER_PATH] clearachv|overlay|stats|indicate|clear|showleaderboards
//                                    [ARGUMENT...]   prints the status and its ending
//   courier_client.js [COURIER_PATH] achievements [NAME...]
//   courier_client.js [COURIER_PATH] icons FOLDER [NAME...]
//   courier_client.js [COURIER_PATH] avatars FOLDER SIZE [STEAM_ID...]
//   courier_client.js [COURIER_PATH] entries LEADERBOARD HOW users STEAM_ID...
//   courier_client.js [COURIER_PATH] players|resetstats
//   courier_client.js [COURIER_PATH] globalstats DAYS NAME...
//   courier_client.js [COURIER_PATH] readuser STEAM_ID [NAME...]
//   courier_client.js [COURIER_PATH] session-others STEAM_ID BOARD DAYS STATISTIC
//   courier_client.js [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE
//   courier_client.js [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE
//   courier_client.js daily                                    prints today's board's name
//   courier_client.js check SCORE_TEXT                         prints the check value
// Add Sync to a command (scoreSync, readSync, ...) for the blocking form of its method. SCORE is
// JSON (1500, but also 1.5, true or "12", as a game's value may be), or NaN, Infinity or
// -Infinity; a value the module refuses prints "refused: " and why, and ends with status 2. The
// output of each command is as the Python module's command line prints it. COURIER_PATH defaults
// to defaultPath(). The environment variable COURIER_SCORE_CHECK_SECRET replaces the development
// secret, so that the tests can match a courier built with another one; a game passes its secret
// to Courier and reads no environment.
async function main(args) {
  let courierPath;
  if (args.length > 0 && !COMMANDS.includes(args[0].replace(/Sync$/, ''))) {
    courierPath = args.shift();
  }
  const courier = new Courier({
    path: courierPath, secret: process.env.COURIER_SCORE_CHECK_SECRET ?? DEV_SECRET,
  });
  try {
    return await command(courier, args);
  } catch (refusal) {
    if (!(refusal instanceof TypeError || refusal instanceof RangeError ||
      refusal instanceof SyntaxError)) {
      throw refusal;
    }
    console.log(`refused: ${refusal.message}`);
    return 2;
  }
}

async function command(courier, args) {
  const sync = args.length > 0 && args[0].endsWith('Sync');
  const [verb = '', ...rest] = args;
  const name = verb.replace(/Sync$/, '');
  // The method NAME of courier in the form asked for.
  const call = (method, ...values) => (sync ? courier[`${method}Sync`](...values)
    : courier[method](...values));
  if ((name === 'achv' && rest.length === 1) || (name === 'statf' && rest.length === 2)) {
    // Started, not waited for: only a courier that could not be started is told here; its
    // 'error' comes before the next turn of the loop.
    const running = name === 'achv' ? courier.unlockAchievement(rest[0])
      : courier.setFloatStat(rest[0], Number(rest[1]));
    const status = await Promise.race([running, new Promise((resolve) => {
      setImmediate(resolve, 0);
    })]);
    process.exit(status === -1 ? 1 : 0);
  }
  if (name === 'score' && rest.length === 2) {
    return shown(await call('submitScore', literal(rest[0]), rest[1]));
  }
  const plain = STATUS_COMMANDS[name];
  if (plain && rest.length === plain[1]) {
    const texts = rest.slice(0, rest.length - plain[2]);
    return shown(await call(plain[0], ...texts, ...rest.slice(texts.length).map(literal)));
  }
  // Player ids are passed on as the command line's strings.
  if (name === 'entries' && rest.length >= 3 && rest[2] === 'users') {
    return shownBoard(await call('downloadUserEntries', rest[0], rest.slice(3), rest[1]));
  }
  if (name === 'entries' && (rest.length === 3 || rest.length === 5)) {
    const [first, last] = rest.slice(3).map(literal);
    return shownBoard(await call('downloadEntries', rest[0], rest[2], first, last, rest[1]));
  }
  if (name === 'avatars' && rest.length >= 2) {
    const { status, avatars } = await call('saveAvatars', rest[0], rest[1], rest.slice(2));
    console.log(`${status} ${endingName(status)}`);
    for (const { steamId, outcome } of avatars) {
      console.log(`${steamId} ${outcome}`);
    }
    return status === 0 ? 0 : 1;
  }
  if (name === 'players' && rest.length === 0) {
    return showPlayers(await call('countPlayers'));
  }
  if (name === 'globalstats' && rest.length >= 1) {
    return showGlobalStats(await call('readGlobalStats', literal(rest[0]), rest.slice(1)),
      rest.slice(1));
  }
  if (name === 'readuser' && rest.length >= 1) {
    return showUserValues(await call('readUser', rest[0], rest.slice(1)), rest.slice(1));
  }
  if (name === 'session-others' && rest.length === 4) {
    return runOthersSession(courier, rest[0], rest[1], literal(rest[2]), rest[3]);
  }
  if (name === 'upload' && rest.length >= 4 && ['best', 'force'].includes(rest[3])) {
    const { status, result } = await call('uploadScore', literal(rest[0]), rest[1],
      rest[3] === 'force', rest.slice(4).map(literal), rest[2]);
    console.log(`${status} ${endingName(status)}`);
    if (result !== null) {
      console.log(`upload ${result.changed ? 'changed' : 'unchanged'} ${result.score} ` +
        `${result.rank} ${result.previousRank}`);
    }
    return status === 0 ? 0 : 1;
  }
  if (name === 'achievements') {
    const { status, achievements } = await call('listAchievements', rest);
    console.log(`${status} ${endingName(status)}`);
    const hex = (text) => Buffer.from(text).toString('hex') || '-';
    for (const [achievement, found] of achievements) {
      console.log(found === null ? `${achievement} unknown`
        : `${achievement} ${found.unlocked ? 'unlocked' : 'locked'} ${found.unlockTime} ` +
          `${found.hidden ? 'hidden' : 'visible'} ` +
          `${found.percent === null ? 'unknown' : found.percent.toFixed(2)} ` +
          `${hex(found.title)} ${hex(found.description)}`);
    }
    return status === 0 ? 0 : 1;
  }
  if (name === 'icons' && rest.length >= 1) {
    const { status, icons } = await call('saveIcons', rest[0], rest.slice(1));
    console.log(`${status} ${endingName(status)}`);
    for (const [achievement, outcome] of icons) {
      console.log(`${achievement} ${outcome}`);
    }
    return status === 0 ? 0 : 1;
  }
  if (rest.length === 3 && ['session', 'session-closed'].includes(name)) {
    return runSession(courier, name === 'session', ...rest);
  }
  if (name === 'daily' && rest.length === 0) {
    console.log(dailyBoard());
    return 0;
  }
  if (name === 'read') {
    const { status, values } = await call('readBack', rest);
    console.log(`${status} ${endingName(status)}`);
    for (const value of rest.length > 0 ? rest : values.keys()) {
      const found = values.has(value) ? values.get(value) : 'missing';
      console.log(`${value} ${found === null ? 'unknown' : found}`);
    }
    return status === 0 ? 0 : 1;
  }
  if (name === 'batch') {
    return shown(await call('sendBatch', rest));
  }
  if (name === 'check' && rest.length === 1) {
    console.log(checkValue(rest[0], courier.secret));
    return 0;
  }
  console.error('usage: courier_client.js [COURIER_PATH] achv NAME\n' +
    '       courier_client.js [COURIER_PATH] statf NAME VALUE\n' +
    '       courier_client.js [COURIER_PATH] score SCORE LEADERBOARD\n' +
    '       courier_client.js [COURIER_PATH] stats NAME VALUE\n' +
    '       courier_client.js [COURIER_PATH] indicate NAME CURRENT MAX\n' +
    '       courier_client.js [COURIER_PATH] clear|showleaderboards\n' +
    '       courier_client.js [COURIER_PATH] read [NAME...]\n' +
    '       courier_client.js [COURIER_PATH] batch [OPERATION...]\n' +
    '       courier_client.js [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]\n' +
    '       courier_client.js [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force ' +
    '[DETAIL...]\n' +
    '       courier_client.js [COURIER_PATH] clearachv NAME\n' +
    '       courier_client.js [COURIER_PATH] overlay PAGE\n' +
    '       courier_client.js [COURIER_PATH] achievements [NAME...]\n' +
    '       courier_client.js [COURIER_PATH] icons FOLDER [NAME...]\n' +
    '       courier_client.js [COURIER_PATH] avatars FOLDER SIZE [STEAM_ID...]\n' +
    '       courier_client.js [COURIER_PATH] entries LEADERBOARD HOW users STEAM_ID...\n' +
    '       courier_client.js [COURIER_PATH] players|resetstats\n' +
    '       courier_client.js [COURIER_PATH] globalstats DAYS NAME...\n' +
    '       courier_client.js [COURIER_PATH] readuser STEAM_ID [NAME...]\n' +
    '       courier_client.js [COURIER_PATH] session-others STEAM_ID BOARD DAYS STATISTIC\n' +
    '       courier_client.js [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE\n' +
    '       courier_client.js [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE\n' +
    '       courier_client.js daily\n' +
    '       courier_client.js check SCORE_TEXT');
  return 2;
}

module.exports = {
  Courier, CourierSession, DEV_SECRET, ENDINGS, AVATAR_SIZES, endingName, defaultPath, checkValue,
  integerText, steamIdText, pathElement, boardElement, quoted, playerRank, boardTable, dailyBoard,
  main,
};

if (require.main === module) {
  main(process.argv.slice(2)).then((status) => { process.exitCode = status; });
}
