'use strict';
// Starting courier.exe from a game on Node.js, Electron (main process) or NW.js.
// Run it without arguments for its usage.

const { spawn } = require('child_process');
const crypto = require('crypto');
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

// Asks courier for the player's achievements and statistics NAMES. Resolves, once it has
// answered, to { status, values }: courier's exit status (-1 if it could not be started) and, on
// status 0, a Map from each name to true or false (an achievement unlocked or not), a number (a
// statistic's value) or null (a name the platform does not know).
async function readBack(names) {
  const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'courier-'));
  const answer = path.join(folder, 'answer.txt');
  const values = new Map();
  try {
    const status = await run(['-read', pathElement(answer), ...names]);
    if (status === 0) {
      for (const line of (await fs.readFile(answer, 'utf8')).split('\n')) {
        const [kind, name, value] = line.split(' ');
        if (kind === 'achievement') {
          values.set(name, value === 'unlocked');
        } else if (kind === 'int' || kind === 'float') {
          values.set(name, Number(value.replace('inf', 'Infinity'))); // inf, -inf and nan too
        } else if (kind === 'unknown') {
          values.set(name, null);
        }
      }
    }
    return { status, values };
  } finally {
    await fs.rm(folder, { recursive: true, force: true });
  }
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

// The name of each exit status of courier (docs/calling-courier.md), for the game's log or to
// choose its own message; -1 is submitScore's "could not be started".
const ENDINGS = ['done', 'no-interface', 'too-few-arguments', 'no-platform-library',
  'not-initialised', 'check-refused', 'no-such-leaderboard', 'no-leaderboard-handle',
  'upload-refused', 'find-timed-out', 'upload-timed-out', 'find-failed', 'upload-failed',
  'operation-refused', 'store-refused', 'not-a-finite-number', 'stats-not-received',
  'answer-not-written', 'batch-unreadable', 'batch-line-refused',
  'stored-values-rejected', 'store-failed', 'store-not-confirmed'];

function endingName(status) {
  // 127: the system's loader could not start courier (Linux: a library it needs is missing).
  if (status === -1 || status === 127) {
    return 'not-started';
  }
  return ENDINGS[status] ?? 'unknown';
}

module.exports = {
  checkValue, unlockAchievement, setFloatStat, integerText, submitScore, readBack, sendBatch,
  endingName,
};

// The example's own command line, for trying the functions above and for the tests:
//   courier_client.js [COURIER_PATH] achv NAME
//   courier_client.js [COURIER_PATH] statf NAME VALUE
//   courier_client.js [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
//   courier_client.js [COURIER_PATH] read [NAME...]            the same, then NAME VALUE lines
//   courier_client.js [COURIER_PATH] batch [OPERATION...]      prints the status and its ending
//   courier_client.js check SCORE_TEXT                         prints the check value
// SCORE is JSON (1500, but also 1.5, true or "12", as a game's value may be), or NaN, Infinity or
// -Infinity; a value submitScore refuses prints "refused: " and why, and ends with status 2. read
// prints each value as true or false (an achievement), a number, or unknown; batch takes each
// operation as one argument ("-stats NumGames 12"). COURIER_PATH defaults to courier.exe
// (courier outside Windows) beside the Node executable. The environment variable
// COURIER_SCORE_CHECK_SECRET replaces the development secret, so that the tests can match a
// courier built with another one; a game has its secret built in and reads no environment.
async function main(args) {
  if (args.length > 0 && !['achv', 'statf', 'score', 'read', 'batch', 'check'].includes(args[0])) {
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
    const score = ['NaN', 'Infinity', '-Infinity'].includes(args[1]) ? Number(args[1])
      : JSON.parse(args[1]);
    let status;
    try {
      status = await submitScore(score, args[2]);
    } catch (refusal) {
      console.log(`refused: ${refusal.message}`);
      return 2;
    }
    console.log(`${status} ${endingName(status)}`);
    return status === 0 ? 0 : 1;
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
    '       courier_client.js check SCORE_TEXT');
  return 2;
}

if (require.main === module) {
  main(process.argv.slice(2)).then((status) => { process.exitCode = status; });
}
