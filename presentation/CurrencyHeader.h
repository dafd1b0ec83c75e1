#pragma once
// What the screens below the currency header's own layer see of it: the
// refresh after any change of experience, cloth or diamonds, and the diamonds
// the player holds. The header installs itself as the source when it starts;
// Current() is then the header that lives, or nullptr when there is none.
class CurrencyHeader {
public:
    // Shows the player record's rank, experience, cloth and diamonds again.
    virtual void ReflashHeader() = 0;
    // Free plus paid diamonds.
    virtual int TotalDiamond() const = 0;

    // The living header, or nullptr.
    static CurrencyHeader* Current() { return source_ ? source_() : nullptr; }
    // source looks the header up each time; it must stay callable for the process.
    static void SetSource(CurrencyHeader* (*source)()) { source_ = source; }

protected:
    CurrencyHeader() = default;
    ~CurrencyHeader() = default;

private:
    static inline CurrencyHeader* (*source_)() = nullptr;
};
