'use strict';
// Starting courier.exe from a game on Node.js, Electron (main process) or NW.js.
// Run it without arguments for its usage.

const { spawn } = require('child_process');
const crypto = require('crypto');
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

// Unlocks the achievement NAME without waiting; false if courier could not be started.
function unlockAchievement(name) {
  // Detached: on Windows, Node ends the children that are not when the game ends.
  const courier = spawn(courierPath, ['-achv', name], { detached: true, stdio: 'ignore' });
  courier.on('error', () => {}); // unhandled, a missing courier.exe would end the game
  courier.unref();
  return courier.pid !== undefined;
}

// Submits SCORE; resolves, once the player has closed courier's notice, to courier's exit
// status, or to -1 if it could not be started.
function submitScore(score, leaderboard) {
  const text = String(score);
  return new Promise((resolve) => {
    const courier = spawn(courierPath, ['-score', text, leaderboard, checkValue(text)],
      { stdio: 'ignore' });
    courier.on('error', () => resolve(-1));
    courier.on('exit', (status) => resolve(status === null ? -1 : status));
  });
}

// The name of each exit status of courier (docs/calling-courier.md), for the game's log or to
// choose its own message; -1 is submitScore's "could not be started".
const ENDINGS = ['done', 'no-interface', 'too-few-arguments', 'no-platform-library',
  'not-initialised', 'check-refused', 'no-such-leaderboard', 'no-leaderboard-handle',
  'upload-refused', 'find-timed-out', 'upload-timed-out', 'find-failed', 'upload-failed',
  'operation-refused', 'store-refused'];

function endingName(status) {
  // 127: the system's loader could not start courier (Linux: a library it needs is missing).
  if (status === -1 || status === 127) {
    return 'not-started';
  }
  return ENDINGS[status] ?? 'unknown';
}

module.exports = { checkValue, unlockAchievement, submitScore, endingName };

// The example's own command line, for trying the functions above and for the tests:
//   courier_client.js [COURIER_PATH] achv NAME
//   courier_client.js [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
//   courier_client.js check SCORE_TEXT                         prints the check value
// COURIER_PATH defaults to courier.exe (courier outside Windows) beside the Node executable.
// The environment variable COURIER_SCORE_CHECK_SECRET replaces the development secret, so
// that the tests can match a courier built with another one; a game has its secret built in and
// reads no environment.
async function main(args) {
  if (args.length > 0 && !['achv', 'score', 'check'].includes(args[0])) {
    courierPath = args.shift();
  }
  secret = process.env.COURIER_SCORE_CHECK_SECRET ?? secret;
  if (args.length === 2 && args[0] === 'achv') {
    return unlockAchievement(args[1]) ? 0 : 1;
  }
  if (args.length === 3 && args[0] === 'score') {
    const status = await submitScore(parseInt(args[1], 10), args[2]);
    console.log(`${status} ${endingName(status)}`);
    return status === 0 ? 0 : 1;
  }
  if (args.length === 2 && args[0] === 'check') {
    console.log(checkValue(args[1]));
    return 0;
  }
  console.error('usage: courier_client.js [COURIER_PATH] achv NAME\n' +
    '       courier_client.js [COURIER_PATH] score SCORE LEADERBOARD\n' +
    '       courier_client.js check SCORE_TEXT');
  return 2;
}

if (require.main === module) {
  main(process.argv.slice(2)).then((status) => { process.exitCode = status; });
}
