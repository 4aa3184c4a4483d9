#pragma once

class ContentView;
class Popover;

// Puts the editor into the popover's content: the new-reminder button into the toolbar (it opens the create form
// as an overlay page, also on Ctrl+N and when typing over the lists starts), and a row's edit request opens the
// edit form as an overlay page of the same window. The popover closing closes either form.
void installPopoverEditor(ContentView &content, Popover *popover);
