#pragma once
// Which items a catalogue query keeps: every item, the owned ones (Count > 0)
// or the ones not owned (Count <= 0).
#include <string>

enum class SearchType : int { All = 0, Unlock = 1, Lock = 2 };

inline const char* SearchTypeName(SearchType type) {
    switch (type) {
        case SearchType::All:
            return "All";
        case SearchType::Unlock:
            return "Unlock";
        case SearchType::Lock:
            return "Lock";
    }
    return "";
}
