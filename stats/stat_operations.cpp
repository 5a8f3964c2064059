#include "stats/stat_operations.h"

#include "protocol/float_text.h"
#include "protocol/message_text.h"
#include "protocol/numeric_text.h"

bool SetAchievementNamed(const UserStats& stats, const ArgumentList& elements) {
  return stats.SetAchievement(elements.At(1).c_str());
}

bool ClearAchievementNamed(const UserStats& stats, const ArgumentList& elements) {
  return stats.ClearAchievement(elements.At(1).c_str());
}

bool SetIntegerStatistic(const UserStats& stats, const ArgumentList& elements) {
  return stats.SetStat(elements.At(1).c_str(), NumberFromText(elements.At(2).c_str()));
}

bool SetFloatStatistic(const UserStats& stats, const ArgumentList& elements) {
  float value = 0;
  FloatFromText(elements.At(2).c_str(), &value);
  return stats.SetStat(elements.At(1).c_str(), value);
}

bool ShowAchievementProgress(const UserStats& stats, const ArgumentList& elements) {
  return stats.IndicateAchievementProgress(elements.At(1).c_str(),
                                           NumberFromText(elements.At(2).c_str()),
                                           NumberFromText(elements.At(3).c_str()));
}

bool ResetStatistics(const UserStats& stats, const ArgumentList& /*elements*/) {
  return stats.ResetAllStats(true);
}

bool ResetStatisticsKeepingAchievements(const UserStats& stats, const ArgumentList& /*elements*/) {
  return stats.ResetAllStats(false);
}

std::string FloatValueProblem(const ArgumentList& elements) {
  float value = 0;
  if (FloatFromText(elements.At(2).c_str(), &value)) {
    return std::string();
  }
  return "\"" + ShownInMessage(elements.At(2)) + "\" is no finite number";
}
