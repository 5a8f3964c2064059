#include "tools/configure_options.h"

#include "settings/settings_check.h"

namespace {

const char kOverlayPageAddress[] = "--overlay-page-address";
const char kSecretFile[] = "--score-check-secret-file";
const char kResultTimeoutSeconds[] = "--result-timeout-seconds";
const char kNotices[] = "--notices";
const char kStoreConfirmationSeconds[] = "--store-confirmation-seconds";
const char kExtrasTimeoutSeconds[] = "--extras-timeout-seconds";
const char kOutput[] = "--output";

// Where an option's value goes, or nullptr when name takes no value.
std::optional<std::string>* ValueOf(const std::string& name, ConfigureRequest* request) {
  if (name == kOverlayPageAddress) {
    return &request->change.overlayPageAddress;
  }
  if (name == kSecretFile) {
    return &request->secretSource;
  }
  if (name == kResultTimeoutSeconds) {
    return &request->change.resultTimeoutSeconds;
  }
  if (name == kNotices) {
    return &request->change.noticeMode;
  }
  if (name == kStoreConfirmationSeconds) {
    return &request->change.storeConfirmationSeconds;
  }
  if (name == kExtrasTimeoutSeconds) {
    return &request->change.extrasTimeoutSeconds;
  }
  if (name == kOutput) {
    return &request->output;
  }
  return nullptr;
}

}  // namespace

std::string ParseConfigureArguments(const std::vector<std::string>& args,
                                    ConfigureRequest* request) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& argument = args[i];
    if (argument.empty() || argument[0] != '-' || argument == "-") {
      request->programs.push_back(argument);
      continue;
    }
    if (argument == "--show") {
      request->show = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      request->help = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    std::optional<std::string>* value = ValueOf(name, request);
    if (value == nullptr) {
      return "unknown option " + name;
    }
    if (equals != std::string::npos) {
      *value = argument.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      *value = args[++i];
    } else {
      return name + " needs a value";
    }
  }
  return std::string();
}

std::string RefusedValue(const ConfigureRequest& request) {
  const SettingsChange& change = request.change;
  if (change.overlayPageAddress && !IsValidOverlayPageAddress(*change.overlayPageAddress)) {
    return OverlayPageAddressRefusal(kOverlayPageAddress, *change.overlayPageAddress);
  }
  if (change.resultTimeoutSeconds && !IsValidResultTimeoutSeconds(*change.resultTimeoutSeconds)) {
    return ResultTimeoutSecondsRefusal(kResultTimeoutSeconds, *change.resultTimeoutSeconds);
  }
  if (change.noticeMode && !IsValidNoticeMode(*change.noticeMode)) {
    return NoticeModeRefusal(kNotices, *change.noticeMode);
  }
  if (change.storeConfirmationSeconds &&
      !IsValidStoreConfirmationSeconds(*change.storeConfirmationSeconds)) {
    return StoreConfirmationSecondsRefusal(kStoreConfirmationSeconds,
                                           *change.storeConfirmationSeconds);
  }
  if (change.extrasTimeoutSeconds && !IsValidExtrasTimeoutSeconds(*change.extrasTimeoutSeconds)) {
    return ExtrasTimeoutSecondsRefusal(kExtrasTimeoutSeconds, *change.extrasTimeoutSeconds);
  }
  return std::string();
}
