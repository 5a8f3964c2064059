#include "score/score_notices.h"

#include "platform/notice.h"

const ScoreNotice kCheckErrorNotice = {"Check error", "Message"};
const ScoreNotice kSubmittedNotice = {"Score submited to Steam!", "Message"};
const ScoreNotice kFindFailedNotice = {"Something got wrong... please try again later.", "Warning"};
const ScoreNotice kNoLeaderboardNotice = {"Something got wrong... no leaderboard found.",
                                          "Warning"};
const ScoreNotice kUploadFailedNotice = {
    "Something got wrong... Score could not be uploaded to Steam.", "Warning"};

void TellPlayer(const ScoreNotice& notice, bool shown) {
  if (shown) {
    ShowNotice(notice.text, notice.caption);
  }
}
