#pragma once

// The registry's debug service. It carries no state and no operations yet;
// it exists so that debug-only tools have a home in the registry.
class DebugService {
public:
    DebugService() = default;
    DebugService(const DebugService&) = delete;
    DebugService& operator=(const DebugService&) = delete;
};
