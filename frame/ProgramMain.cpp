// The program's main procedure and the one notifier of the class library, which exists
// before the entry runs and outlives it.
#include "foundation/AppError.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "frame/StartUp.h"
#include "platform/views/VFont.h"
#include "platform/views/VNotifier.h"

#include <memory>
#include <new>
#include <string>

namespace {

constexpr const char* MODULE = "quelmaro";
constexpr int16_t MSG_NO_MEMORY = 4010;

VNotifier programNotifier(1);

} // namespace

namespace quelmaro {

int main(int argc, char** argv) {
    VFont::initPool();
    notifier().disableAutoRedraw();
    // Reports before the main window exists have no window to show over.
    auto log = std::make_unique<AppError>("BRANTIS", nullptr);
    const char* argument = mapFileArgument(argc, argv);
    const std::string mapFile = startFolderPath(argument);
    std::unique_ptr<KelvoModel> model(new (std::nothrow) KelvoModel);
    if (!model) {
        AppError::report(MSG_NO_MEMORY, MODULE, 344);
        return 0;
    }
    std::unique_ptr<KelvoView> view(
        new (std::nothrow) KelvoView(model.get(), argument ? mapFile.c_str() : nullptr));
    if (!view) {
        AppError::report(MSG_NO_MEMORY, MODULE, 364);
        return 0;
    }
    installHelpHook(view->hwnd(), notifier().instance());
    log.reset();
    log = std::make_unique<AppError>("TESSALY", view.get());
    model->mapFiles.setMapDirectory(model->MapPath.gets());
    notifier().start();
    removeHelpHook();
    view.reset();
    model.reset();
    log.reset();
    std::set_new_handler(nullptr);
    VFont::clearPool();
    return 1;
}

} // namespace quelmaro
