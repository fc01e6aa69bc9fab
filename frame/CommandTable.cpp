/*
 * Links command numbers to the operations that carry them out and to their prompts. One index runs
 * through commandIds, commandMethods and the loaded prompts, so a caller looks the number up with
 * commandIndex() and uses the result for all of them. Prompts are empty strings until
 * loadCommandPrompts() has run.
 */
#include "frame/CommandTable.h"

#include "editor/MapView.h"
#include "frame/KelvoView.h"
#include "platform/base/Resources.h"

#include <string>

// The position matters, not the value: 111 at index 0 belongs to newMapCommand, 200 at index 25 to
// undoCommand. An entry added or moved here must be added or moved in commandMethods too, and
// COMMAND_COUNT must follow.
const uint16_t commandIds[COMMAND_COUNT + 1] = {
    111, 112, 113, 121, 122, 131, 146, 132, 141, 142, 145, 143, 144, 191,   520,
    510, 533, 525, 532, 701, 700, 702, 910, 915, 920, 200, 201, 202, 203,   204,
    301, 302, 303, 304, 324, 325, 326, 311, 312, 313, 321, 322, 323, 401,   402,
    403, 404, 411, 412, 421, 425, 426, 467, 343, 430, 431, 468, 469, 65535,
};

// The entries do not show whose method they hold, and performing one on an object of the wrong
// class is undefined. Indexes 25 to 56 are MapView methods, the rest KelvoView's.
const VMethod commandMethods[COMMAND_COUNT + 1] = {
    &KelvoView::newMapCommand,
    &KelvoView::openCommand,
    &KelvoView::closeCommand,
    &KelvoView::saveMap,
    &KelvoView::saveAsCommand,
    &KelvoView::exportMetafileCommand,
    &KelvoView::exportValuesCommand,
    &KelvoView::editBusProcessCommand,
    &KelvoView::printMap,
    &KelvoView::printSummaryCommand,
    &KelvoView::printValuesCommand,
    &KelvoView::pageSetupCommand,
    &KelvoView::printSetupCommand,
    &KelvoView::exitCommand,
    &KelvoView::defaultsCommand,
    &KelvoView::displayOptionsCommand,
    &KelvoView::preferencesCommand,
    &KelvoView::iconBarOptionsCommand,
    &KelvoView::fontCommand,
    &KelvoView::tileCommand,
    &KelvoView::cascadeCommand,
    &KelvoView::arrangeIconsCommand,
    &KelvoView::helpIndexCommand,
    &KelvoView::tutorialCommand,
    &KelvoView::aboutCommand,
    &MapView::undoCommand,
    &MapView::cutCommand,
    &MapView::copyCommand,
    &MapView::pasteCommand,
    &MapView::deleteCommand,
    &MapView::showAllFlows,
    &MapView::showNormalFlow,
    &MapView::showExceptionFlow,
    &MapView::showMissingInformation,
    &MapView::showCycleTimes,
    &MapView::showValues,
    &MapView::showNoData,
    &MapView::collapseSelection,
    &MapView::expandSelection,
    &MapView::expandAll,
    &MapView::zoomIn,
    &MapView::zoomOut,
    &MapView::originalSize,
    &MapView::usePointerTool,
    &MapView::useLoopTool,
    &MapView::useDiamondTool,
    &MapView::useTextTool,
    &MapView::useNormalLinkTool,
    &MapView::useExceptionLinkTool,
    &MapView::editObject,
    &MapView::editCycleTimes,
    &MapView::editValues,
    &MapView::checkConsistency,
    &MapView::showLastErrors,
    &MapView::editPhaseStyles,
    &MapView::editWorkflow,
    &MapView::recalculateCommand,
    &KelvoView::computeAllPhasesCommand,
    nullptr,
};

// Repeats the numbers at indexes 25 to 56 of commandIds. 469 is missing because its method belongs
// to KelvoView; a new MapView command has to be entered here as well.
const uint16_t mapCommandIds[MAP_COMMAND_COUNT] = {
    200, 201, 202, 203, 204, 301, 302, 303, 304, 324, 325, 326, 311, 312, 313, 321,
    322, 323, 401, 402, 403, 404, 411, 412, 421, 425, 426, 467, 343, 430, 431, 468,
};

namespace {

std::string prompts[COMMAND_COUNT];

} // namespace

int commandIndex(int32_t commandId) {
    // The numbers are not sorted, hence the plain search. It stops before the terminator, so 65535
    // gives -1.
    for (int i = 0; i < COMMAND_COUNT; ++i)
        if (commandIds[i] == commandId)
            return i;
    return -1;
}

void loadCommandPrompts() {
    for (int i = 0; i < COMMAND_COUNT; ++i)
        prompts[i] = loadText(commandIds[i]);
}

const char* commandPromptAt(int index) {
    return index >= 0 && index < COMMAND_COUNT ? prompts[index].c_str() : nullptr;
}
