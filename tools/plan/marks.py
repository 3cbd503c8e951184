"""Marked things (placeholder)."""


class MarkedThings:
    pass
