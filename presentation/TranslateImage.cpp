/*
 * Picks one sprite from a list by the number of the current language and puts it on the target
 * image.
 */
#include "presentation/TranslateImage.h"

#include "platform/Log.h"
#include "presentation/TranslateCore.h"

void TranslateImage::Start() {
    const TranslateCore* core = TranslateCore::Instance();
    const TranslateType type = core ? core->setType : TranslateCore::ConfiguredLanguage();
    const size_t index = static_cast<size_t>(type);
    // An index equal to the list's length is already out: two sprites allow only 0 and 1.
    if (index >= _targetSprite.size()) {
        Log::Error("[TranslateImage] Error: " + gameObject().name + " has no picture for language " +
                   std::to_string(index));
        return;
    }
    if (Image* image = _targetImage.Get()) image->sprite = _targetSprite[index];
}
