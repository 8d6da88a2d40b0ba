#pragma once

// Starts the offscreen application that the code under a fuzz target needs; it lives as
// long as the process. Only the messages that announce a real failure get through:
// damaged input makes Qt and the model log on every step, which wastes the fuzzer's time.
void startFuzzApplication(const char *name);
