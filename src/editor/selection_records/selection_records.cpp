/*
 * Fails the build unless selection slot ids and document record ids are one type.
 */
#include "editor/selection_records/selection_records.h"

#include <type_traits>

namespace cantivo::editor {

static_assert(std::is_same_v<SelRecordId, document::RecordId>,
              "selection slots hold record ids unchanged");

}  // namespace cantivo::editor
