"""Procedural generators for the pictures and sounds that ship with the screen saver."""
