/*
 * Asks the platform for the current player count and writes it as a one-line answer. The request
 * returns a call handle, a call result is bound to it, and callbacks are pumped until the handler
 * raises its flag or time runs out. The answer is written only after a successful count.
 */
#include "stats/players_verb.h"

#include <chrono>
#include <string>

#include "files/own_files.h"
#include "files/small_file.h"
#include "platform/pump.h"
#include "platform/steam_platform.h"
#include "protocol/path_element.h"

namespace {

// Waits for the answer to GetNumberOfCurrentPlayers.
class PlayersCount {
 public:
  void OnCounted(NumberOfCurrentPlayers_t* record, bool ioFailure) {
    // Set on failure too, so that the wait ends at once; counted_ tells the two apart.
    arrived_ = true;
    counted_ = !ioFailure && record->m_bSuccess != 0;
    players_ = record->m_cPlayers;
  }
  const bool* Arrived() const { return &arrived_; }
  bool Counted() const { return counted_; }
  int32 Players() const { return players_; }

 private:
  bool arrived_ = false;
  bool counted_ = false;
  int32 players_ = 0;
};

}  // namespace

ExitStatus CountPlayers(const ArgumentList& arguments, const RunSettings& settings) {
  const PathElement out = ReadPathElement(arguments, 1);
  if (!out.wellFormed || AnswerOverOwnFile(out, PlatformLibraryPath())) {
    return kExitAnswerNotWritten;
  }
  const UserStats stats = SteamUserStats();
  if (!stats) {
    return kExitNoInterface;
  }
  const SteamAPICall_t call = stats.GetNumberOfCurrentPlayers();
  if (call == k_uAPICallInvalid) {
    return kExitPlayersNotCounted;
  }
  // Declared before the binding, which points to it, so that it is destroyed after it.
  PlayersCount count;
  CCallResult<PlayersCount, NumberOfCurrentPlayers_t> binding;
  binding.Set(call, &count, &PlayersCount::OnCounted);
  if (!PumpUntil(count.Arrived(), std::chrono::seconds(settings.resultTimeoutSeconds))) {
    // A late result must not reach count, which is gone once this returns.
    binding.Cancel();
    return kExitPlayersNotCounted;
  }
  if (!count.Counted()) {
    return kExitPlayersNotCounted;
  }
  const std::string answer = "players " + std::to_string(count.Players()) + "\n";
  return WriteAnswer(out.path, answer) ? kExitDone : kExitAnswerNotWritten;
}
