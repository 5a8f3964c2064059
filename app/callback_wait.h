#pragma once

// PumpCallbacksUntil()
//
// Pumps the platform's callbacks on this thread about every 10 ms (sleeping in between, so the wait
// takes almost no processor time) until *arrived is true, set by a handler that a pump ran, or
// seconds have passed. Pumps at least once, even when seconds is 0. Returns *arrived.
bool PumpCallbacksUntil(const bool* arrived, int seconds);
