#pragma once

// The contract of a screen that can hold off its user while something it did not start
// runs on it (a grid's header click, a popup it opened): disableForm shows its wait frame
// and the wait cursor, enableForm takes both away. Callers pair the two in every case,
// failures included.
class IFormDisableable {
public:
    virtual ~IFormDisableable() = default;
    virtual void disableForm() = 0;
    virtual void enableForm() = 0;
};
