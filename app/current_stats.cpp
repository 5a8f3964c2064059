#include "app/current_stats.h"

#include "app/callback_wait.h"
#include "app/settings.h"

namespace {

// Waits for the answer to RequestCurrentStats.
class StatsArrival {
 public:
  void OnReceived(UserStatsReceived_t* record) {
    arrived_ = true;
    result_ = record->m_eResult;
  }
  const bool* Arrived() const { return &arrived_; }
  // OK, or Fail, which the platform answers for a player who has no statistics yet: the app's
  // defaults are read then.
  bool Usable() const { return result_ == k_EResultOK || result_ == k_EResultFail; }

 private:
  bool arrived_ = false;
  int32 result_ = 0;
};

}  // namespace

bool ReceiveCurrentStats(const UserStats& stats) {
  StatsArrival arrival;
  CCallback<StatsArrival, UserStatsReceived_t> binding(&arrival, &StatsArrival::OnReceived);
  binding.Register();
  if (!stats.RequestCurrentStats()) {
    return false;
  }
  return PumpCallbacksUntil(arrival.Arrived(), ResultTimeoutSeconds()) && arrival.Usable();
}
