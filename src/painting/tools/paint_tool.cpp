#include "painting/tools/paint_tool.hpp"

namespace painting::tools {

void PaintTool::Release(ToolKit&, FingerStroke&) const {}

}  // namespace painting::tools
