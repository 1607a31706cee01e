// The multi-line editor.
