/*
 * Runs the common font dialog inside the constructor, starting from the caller's font if there is
 * one, and on confirmation writes the chosen font and size into it, or into a new MapFont handed
 * out through the font pointer. Cancelling returns early with the caller's font, result and
 * acceptedFlag untouched, so accepted() tells the two endings apart.
 */
#include "dialogs/LFontSelect.h"

#include "editor/MapFont.h"
#include "frame/HelpSystem.h"
#include "platform/views/VNotifier.h"
#include "platform/win/ChooseFont.h"
#include "platform/win/Module.h"

V_DEFINE_CLASS(LFontSelect, VDialog)

namespace {

constexpr const char* FONT_TEMPLATE = "KELVOFONTSEL2";

} // namespace

LFontSelect::LFontSelect() = default;

LFontSelect::LFontSelect(VFont** font, int16_t* result, VWindow* parent, int16_t minSize,
                         int16_t maxSize) {
    HINSTANCE instance = notifier().instance();
    CHOOSEFONT choice;
    LOGFONT chosen{};
    choice.hwndOwner = parent ? parent->hwnd() : 0;
    choice.Flags = CF_SCREENFONTS | CF_SHOWHELP | CF_ENABLEHOOK | CF_ENABLETEMPLATE | CF_TTONLY;
    choice.lpTemplateName = FONT_TEMPLATE;
    choice.hInstance = instance;
    LPCFHOOKPROC hook = MakeProcInstance(&KELVOFONTCOMMDLGHELP, instance);
    choice.lpfnHook = hook;
    choice.lCustData = LPARAM(reinterpret_cast<intptr_t>(this));
    choice.nFontType = SCREEN_FONTTYPE;
    choice.lpLogFont = &chosen;
    VFont* given = font ? *font : nullptr;
    if (given && GetObject(given->handle(), int16_t(sizeof chosen), &chosen)) {
        choice.Flags |= CF_INITTOLOGFONTSTRUCT;
        // In tenths of a point: the size the font has is the size shown.
        choice.iPointSize = int16_t(given->pointSize() * 10);
    }
    if (minSize && maxSize) {
        choice.Flags |= CF_LIMITSIZE;
        choice.nSizeMin = minSize;
        choice.nSizeMax = maxSize;
    }
    BOOL confirmed = ChooseFont(&choice);
    // ChooseFont calls the hook while the dialog is open, so it is released only now, and before
    // the early return so that cancelling releases it too.
    FreeProcInstance(hook);
    if (!confirmed)
        return;
    if (!given) {
        given = new MapFont("Arial", 16, 0, 0, 0, 0);
        if (font)
            *font = given;
    }
    given->logfont(chosen);
    // Tenths of a point are cut to whole points, so 125 becomes 12, and a size below minSize is
    // raised to it.
    int16_t size = int16_t(choice.iPointSize / 10.0);
    if (size < minSize)
        size = minSize;
    given->pointSize(size);
    // With no pointer to hand it out through, given is the font made just above and has no other
    // owner.
    if (!font)
        delete given;
    acceptedFlag = 1;
    if (result)
        *result = resultWord = 0;
}
