#include "score/upload_verb.h"

#include <string>

#include "score/board_calls.h"
#include "score/score_check.h"

LeaderboardAnswer RunUploadVerb(const UploadRequest& request) {
  LeaderboardAnswer answer;
  if (!CheckValueMatches(request.checkedText, request.checkValue, request.secret)) {
    answer.ending = ScoreEnding::kCheckRefused;
    return answer;
  }
  UserStats stats(nullptr);
  BoardCalls calls;
  SteamLeaderboard_t board = 0;
  answer.ending = OpenBoard(&calls, request.leaderboard, request.how, request.resultTimeoutSeconds,
                            &stats, &board);
  if (answer.ending != ScoreEnding::kSubmitted) {
    return answer;
  }
  LeaderboardScoreUploaded_t uploaded{};
  answer.ending = calls.Upload(stats, board, request.forceReplace, request.score, request.details,
                               request.resultTimeoutSeconds, &uploaded);
  if (answer.ending != ScoreEnding::kSubmitted) {
    return answer;
  }
  answer.text = std::string("upload ") + (uploaded.m_bScoreChanged ? "changed " : "unchanged ") +
                std::to_string(uploaded.m_nScore) + " " +
                std::to_string(uploaded.m_nGlobalRankNew) + " " +
                std::to_string(uploaded.m_nGlobalRankPrevious) + "\n";
  return answer;
}
