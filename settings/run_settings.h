#pragma once

#include <string>

// The settings a verb needs, handed to it by the run: the verbs never read the settings block
// themselves, so that a program that carries them out without being courier (courier-doctor, the
// tests) carries no settings of its own.
struct RunSettings {
  // Whole seconds that each wait for a result of the platform lasts at most.
  int resultTimeoutSeconds = 60;
  // Whole seconds that each wait for the extras that decorate an answer lasts at most (players'
  // names, the shares of players, icons still being fetched, avatars still loading); 0: one pump,
  // what has come is used.
  int extrasTimeoutSeconds = 3;
  // Whole seconds that courier waits for the platform's answer to a store; 0: no wait.
  int storeConfirmationSeconds = 5;
  // Whether the score verb shows its notices.
  bool noticesShown = true;
  // The score check secret: only ever appended to a text before hashing, never shown.
  std::string scoreCheckSecret;
  // The web page -showleaderboards opens in the overlay.
  std::string overlayPageAddress;
};
