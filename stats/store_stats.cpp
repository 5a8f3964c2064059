#include "stats/store_stats.h"

#include "platform/pump.h"

namespace {

// Waits for the answer to StoreStats.
class StoreAnswer {
 public:
  void OnStored(UserStatsStored_t* record) {
    arrived_ = true;
    result_ = record->m_eResult;
  }
  const bool* Arrived() const { return &arrived_; }
  StoreOutcome Outcome() const {
    if (!arrived_) {
      return StoreOutcome::kNotConfirmed;
    }
    if (result_ == k_EResultOK) {
      return StoreOutcome::kConfirmed;
    }
    return result_ == k_EResultInvalidParam ? StoreOutcome::kValuesRejected : StoreOutcome::kFailed;
  }

 private:
  bool arrived_ = false;
  int32 result_ = 0;
};

}  // namespace

StoreOutcome StoreStatistics(const UserStats& stats, int confirmationSeconds) {
  if (confirmationSeconds <= 0) {
    return stats.StoreStats() ? StoreOutcome::kAccepted : StoreOutcome::kRefused;
  }
  if (!stats.StoreStats()) {
    return StoreOutcome::kRefused;
  }
  // A posted callback reaches only the bindings registered when a pump hands it out, and none has
  // run since the store: registered now, the answer cannot be missed.
  StoreAnswer answer;
  CCallback<StoreAnswer, UserStatsStored_t> binding(&answer, &StoreAnswer::OnStored);
  binding.Register();
  PumpUntil(answer.Arrived(), std::chrono::seconds(confirmationSeconds));
  return answer.Outcome();
}
