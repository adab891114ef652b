#pragma once

// Component IDs of the editor's self-deleting children. Closing the editor deletes them, and
// pictures of the page for a slide leave them out.
namespace editorComponentIds
{
constexpr const char* windowOverlay = "KavAmpWindowOverlay";
constexpr const char* designDropdown = "KavAmpDesignDropdown";
} // namespace editorComponentIds
