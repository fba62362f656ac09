// The few process-wide values of the proxy: the port it listens on and the mode of the last page.
#pragma once

#include <cstdint>

// The bound port, -1 while the proxy does not listen.
int ServerPort();
void SetServerPort(int port);

// The mode code of the last page shown (a page-mode code of proxy_prefs.h), 'E' at start.
uint32_t LastPageMode();
void SetLastPageMode(uint32_t mode);
