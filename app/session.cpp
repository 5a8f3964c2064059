#include "app/session.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/session_input.h"
#include "app/verb_table.h"
#include "courier_version.h"
#include "files/small_file.h"
#include "platform/pump.h"
#include "platform/steam_platform.h"
#include "protocol/escaped_text.h"
#include "protocol/message_text.h"
#include "protocol/session_request.h"
#include "stats/store_ending.h"
#include "stats/store_stats.h"

namespace {

// Standard output, a line at a time, each flushed: the game reads a line as soon as it is whole.
// A write that fails (the game closed its end, a full device) ends the session.
class SessionOutput {
 public:
  void Line(const std::string& text) {
    if (failed_) {
      return;
    }
    const std::string line = text + "\n";
    failed_ =
        std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fflush(stdout) != 0;
  }
  bool Failed() const { return failed_; }

 private:
  bool failed_ = false;
};

// What a request's verb answers to "-": a data line for each of its lines.
struct InlineAnswers {
  SessionOutput* output;
  const std::string* id;

  static bool Take(const std::string& text, void* context) {
    const auto* answers = static_cast<const InlineAnswers*>(context);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) {
        end = text.size();
      }
      answers->output->Line("data " + *answers->id + " " + text.substr(start, end - start));
      start = end + 1;
    }
    return !answers->output->Failed();
  }
};

// The platform's posts that a game hears as events, for the whole session.
class SessionEvents {
 public:
  explicit SessionEvents(SessionOutput* output)
      : output_(output),
        achievement_(this, &SessionEvents::OnAchievementStored),
        overlay_(this, &SessionEvents::OnOverlay) {
    achievement_.Register();
    overlay_.Register();
  }

 private:
  void OnAchievementStored(UserAchievementStored_t* record) {
    const char* name = record->m_rgchAchievementName;
    const std::string text(name, strnlen(name, sizeof record->m_rgchAchievementName));
    output_->Line("event achievement " + EscapedField(text) + " " +
                  std::to_string(record->m_nCurProgress) + " " +
                  std::to_string(record->m_nMaxProgress));
  }
  void OnOverlay(GameOverlayActivated_t* record) {
    output_->Line(std::string("event overlay ") + (record->m_bActive != 0 ? "shown" : "hidden"));
  }

  SessionOutput* output_;
  CCallback<SessionEvents, UserAchievementStored_t> achievement_;
  CCallback<SessionEvents, GameOverlayActivated_t> overlay_;
};

class Session {
 public:
  Session(SessionOutput* output, const RunSettings& settings)
      : output_(output), settings_(settings) {}

  // Carries out one line; false when the session is to end after it.
  bool Carry(const std::string& line, bool tooLong) {
    const SessionRequest request = ReadRequest(line, tooLong);
    if (request.problem != SessionRequest::kNone) {
      std::fprintf(stderr, "courier: session: %s\n", RequestProblemText(request.problem));
      Done(request.id, kExitNotARequest);
      return true;
    }
    if (request.tail == "store") {
      Done(request.id, Store());
      return true;
    }
    if (request.tail == "end") {
      ended_ = End();
      Done(request.id, ended_);
      return false;
    }
    const ArgumentList arguments = SplitArguments(request.tail);
    const Verb* verb = FindVerb(arguments.At(0));
    if (verb == nullptr || !verb->inSession) {
      std::fprintf(stderr, "courier: session: \"%s\" is no verb a session carries out\n",
                   ShownInMessage(arguments.At(0)).c_str());
      Done(request.id, kExitNotARequest);
      return true;
    }
    InlineAnswers answers{output_, &request.id};
    TakeStandardOutputAnswers(InlineAnswers::Take, &answers);
    ExitStatus status = kExitDone;
    try {
      const VerbEnding ending = CarryOutVerb(arguments, settings_);
      status = ending.status;
      pending_ = pending_ || ending.store;
    } catch (const std::out_of_range&) {
      status = kExitTooFewElements;
    }
    TakeStandardOutputAnswers(nullptr, nullptr);
    Done(request.id, status);
    return true;
  }

  // At the end of the session: the store of what is pending.
  ExitStatus End() { return pending_ ? Store() : kExitDone; }

  // The status of the end that "ID end" asked for.
  ExitStatus Ended() const { return ended_; }

 private:
  void Done(const std::string& id, ExitStatus status) {
    output_->Line("done " + id + " " + std::to_string(status));
  }

  ExitStatus Store() {
    const UserStats stats = SteamUserStats();
    if (!stats) {
      return kExitNoInterface;
    }
    const StoreOutcome outcome = StoreStatistics(stats, settings_.storeConfirmationSeconds);
    const ExitStatus status = StatusAfterStore(kExitDone, outcome);
    if (outcome == StoreOutcome::kConfirmed || outcome == StoreOutcome::kValuesRejected ||
        outcome == StoreOutcome::kFailed) {
      output_->Line("event stored " + std::to_string(status));
    }
    if (outcome != StoreOutcome::kRefused) {
      pending_ = false;
    }
    return status;
  }

  SessionOutput* output_;
  const RunSettings& settings_;
  bool pending_ = false;  // a verb that may change statistics has run since the last store
  ExitStatus ended_ = kExitDone;
};

}  // namespace

ExitStatus RunSession(const ArgumentList& /*arguments*/, const RunSettings& settings) {
  SessionOutput output;
  SessionInput input;
  SessionEvents events(&output);
  Session session(&output, settings);
  RequestLines lines;
  output.Line("ready " COURIER_VERSION);
  std::vector<char> buffer(65536);
  bool ending = false;
  while (!ending && !output.Failed()) {
    if (!input.StarterRunning()) {
      break;
    }
    std::size_t count = 0;
    const SessionInput::Read read = input.Take(buffer.data(), buffer.size(), &count, kPumpInterval);
    if (read == SessionInput::kEnded) {
      std::string last;
      bool tooLong = false;
      if (lines.Rest(&last, &tooLong)) {
        session.Carry(last, tooLong);
      }
      break;
    }
    if (read == SessionInput::kNothing) {
      SteamAPI_RunCallbacks();
      continue;
    }
    std::vector<std::string> complete;
    std::vector<bool> tooLong;
    lines.Feed(buffer.data(), count, &complete, &tooLong);
    for (std::size_t i = 0; i < complete.size() && !ending; ++i) {
      ending = !session.Carry(complete[i], tooLong[i]);
    }
    SteamAPI_RunCallbacks();
  }
  if (ending) {
    return output.Failed() ? kExitAnswerNotWritten : session.Ended();
  }
  const ExitStatus stored = session.End();
  return output.Failed() ? kExitAnswerNotWritten : stored;
}
