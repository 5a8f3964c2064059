/*
 * Answers with the app-wide totals of named statistics and, when days is above 0, their daily
 * history. The work is handed to RunReadingVerb as a set of functions that share days:
 * readElements fills it, prepare requests that much history and waits for it, and forGivenName
 * writes each name's lines. Totals that do not arrive end the run with a status of their own,
 * whereas a name the platform does not know only gets an "unknown" line.
 */
#include "stats/global_stats.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/pump.h"
#include "platform/steam_platform.h"
#include "protocol/float_text.h"
#include "protocol/message_text.h"
#include "protocol/numeric_text.h"
#include "stats/reading_verb.h"

namespace {

// The most days of history the platform keeps.
constexpr int32_t kMostDays = 60;

// Waits for the answer to RequestGlobalStats.
class TotalsArrival {
 public:
  // The record is looked at only without an I/O failure. arrived_ is set either way, so a failure
  // ends the wait at once instead of running out the time limit.
  void OnReceived(GlobalStatsReceived_t* record, bool ioFailure) {
    arrived_ = true;
    received_ = !ioFailure && record->m_eResult == k_EResultOK;
  }
  const bool* Arrived() const { return &arrived_; }
  bool Received() const { return received_; }

 private:
  bool arrived_ = false;
  bool received_ = false;
};

// Asks for the totals and waits for them at most the result time limit; true when they came.
bool ReceiveTotals(const UserStats& stats, int days, int resultTimeoutSeconds) {
  const SteamAPICall_t call = stats.RequestGlobalStats(days);
  if (call == k_uAPICallInvalid) {
    return false;
  }
  TotalsArrival arrival;
  CCallResult<TotalsArrival, GlobalStatsReceived_t> binding;
  binding.Set(call, &arrival, &TotalsArrival::OnReceived);
  if (!PumpUntil(arrival.Arrived(), std::chrono::seconds(resultTimeoutSeconds))) {
    // Drops the call, so that a late answer is not delivered to arrival, which ends with this
    // function.
    binding.Cancel();
    return false;
  }
  return arrival.Received();
}

// The overloads let HistoryLine write either form with the same code.
std::string TextOf(int64 value) { return std::to_string(value); }
std::string TextOf(double value) { return TextOfDouble(value); }

// The history line of a name known in Value's form: the days the platform set, never more than
// asked for.
template <typename Value>
std::string HistoryLine(const UserStats& stats, const std::string& name, int days) {
  std::vector<Value> values(static_cast<std::size_t>(days));
  const int32 set =
      stats.GetGlobalStatHistory(name.c_str(), values.data(), static_cast<uint32>(days));
  // A count outside 0 to days is taken as no history, which keeps the loop inside values: with
  // days 3, an answer of 2 gives two values and an answer of 5 gives none.
  const int32 count = set < 0 || set > days ? 0 : set;
  std::string line = "history " + name + " " + std::to_string(count);
  for (int32 i = 0; i < count; ++i) {
    line += " " + TextOf(values[static_cast<std::size_t>(i)]);
  }
  return line + "\n";
}

// The lines of one name.
void AnswerFor(const UserStats& stats, const std::string& name, int days, std::string* answer) {
  int64 whole = 0;
  double fraction = 0;
  // The platform is asked for the whole-number form first, and for the fractional one only when
  // that fails; the form that succeeds also picks the history's type.
  if (stats.GetGlobalStat(name.c_str(), &whole)) {
    *answer += "int " + name + " " + TextOf(whole) + "\n";
    if (days > 0) {
      *answer += HistoryLine<int64>(stats, name, days);
    }
  } else if (stats.GetGlobalStat(name.c_str(), &fraction)) {
    *answer += "float " + name + " " + TextOf(fraction) + "\n";
    if (days > 0) {
      *answer += HistoryLine<double>(stats, name, days);
    }
  } else {
    *answer += "unknown " + name + "\n";
  }
}

}  // namespace

bool DaysOfHistoryFromText(const std::string& text, int32_t* days) {
  int32_t value = 0;
  if (!StrictNumberFromText(text, &value) || value < 0 || value > kMostDays) {
    return false;
  }
  *days = value;
  return true;
}

ExitStatus ReadGlobalStats(const ArgumentList& arguments, const RunSettings& settings) {
  // Captured by reference below, so readElements must have run before the other functions use it.
  int32_t days = 0;
  ReadingVerb verb;
  verb.readElements = [&days](const ArgumentList& elements, std::size_t* next) {
    const std::size_t at = *next;
    const std::string& text = elements.At(at);
    // Called only for its std::out_of_range when no name follows. It comes before days is judged,
    // so a missing name is reported ahead of a bad number.
    elements.At(at + 1);  // at least one name
    if (!DaysOfHistoryFromText(text, &days)) {
      std::fprintf(
          stderr,
          "courier: -globalstats: element %zu (\"%s\"): not a number of days from 0 to 60\n", at,
          ShownInMessage(text).c_str());
      return kExitLeaderboardArgumentRefused;
    }
    *next = at + 1;
    return kExitDone;
  };
  verb.prepare = [&days, &settings](const UserStats& stats) {
    return ReceiveTotals(stats, days, settings.resultTimeoutSeconds) ? kExitDone
                                                                     : kExitGlobalStatsNotReceived;
  };
  verb.forGivenName = [&days](const UserStats& stats, const std::string& name,
                              std::string* answer) { AnswerFor(stats, name, days, answer); };
  verb.forListedName = verb.forGivenName;  // never called: a name is always given
  return RunReadingVerb(arguments, verb, settings);
}
